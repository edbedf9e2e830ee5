#include "platform/browser/ErrorPage.h"

#include <QNetworkProxy>

namespace lumiqo {
namespace {

// Chromium's network error codes (net/base/net_error_list.h) Lumiqo names.
constexpr int kTimedOut = -7;
constexpr int kConnectionReset = -101;
constexpr int kConnectionRefused = -102;
constexpr int kNameNotResolved = -105;
constexpr int kInternetDisconnected = -106;
constexpr int kTunnelConnectionFailed = -111;
constexpr int kProxyAuthUnsupported = -115;
constexpr int kConnectionTimedOut = -118;
constexpr int kSocksConnectionHostUnreachable = -121;
constexpr int kProxyAuthRequested = -127;
constexpr int kProxyConnectionFailed = -130;

QString Page(const QString& heading, const QString& detail, const QString& hint)
{
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;margin:48px;color:#202124}"
               "h1{font-size:22px;font-weight:normal}p{font-size:14px;line-height:1.6}"
               ".hint{color:#5f6368}</style></head>"
               "<body><h1>%1</h1><p>%2</p><p class=\"hint\">%3</p></body></html>")
        .arg(heading.toHtmlEscaped(), detail.toHtmlEscaped(), hint.toHtmlEscaped());
}

QString Host(const QUrl& address)
{
    return address.host().isEmpty() ? QStringLiteral("该网页") : address.host(QUrl::FullyDecoded);
}

QString HostAndPort(const QString& host, int port)
{
    return port > 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host;
}

}  // namespace

QString ProxyName()
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy &&
        !proxy.hostName().isEmpty())
        return HostAndPort(proxy.hostName(), proxy.port());
    // The engine, as Qt Network, falls back on the environment's proxy.
    for (const char* variable : {"http_proxy", "HTTP_PROXY"}) {
        QString setting = qEnvironmentVariable(variable).trimmed();
        if (setting.isEmpty())
            continue;
        if (!setting.contains(QLatin1String("://")))
            setting.prepend(QLatin1String("http://"));
        // Only host and port: the setting may hold a user name and password.
        const QUrl url(setting);
        if (!url.host().isEmpty())
            return HostAndPort(url.host(QUrl::FullyDecoded), url.port());
    }
    return {};
}

QString LoadFailedPage(const QUrl& address, int errorCode) { return LoadFailedPage(address, errorCode, ProxyName()); }

QString LoadFailedPage(const QUrl& address, int errorCode, const QString& proxy)
{
    const QString host = Host(address);
    // "代理服务器 host:port", spaced from the words that follow it; unnamed, "代理服务器".
    const QString proxyServer =
        proxy.isEmpty() ? QStringLiteral("代理服务器") : QStringLiteral("代理服务器 %1").arg(proxy);
    const QString proxySubject = proxy.isEmpty() ? proxyServer : proxyServer + QLatin1Char(' ');
    QString hint = QStringLiteral("请检查网络连接，然后点击“返回列表重新选择”重试。");
    QString detail;
    switch (errorCode) {
        case kConnectionRefused:
            detail = QStringLiteral("%1 拒绝了连接请求。").arg(host);
            break;
        case kNameNotResolved:
            detail = QStringLiteral("找不到 %1 的服务器。").arg(host);
            break;
        case kInternetDisconnected:
            detail = QStringLiteral("连接不到 %1：网络已断开。").arg(host);
            break;
        case kTimedOut:
        case kConnectionTimedOut:
            detail = QStringLiteral("%1 的响应时间过长。").arg(host);
            break;
        case kConnectionReset:
            detail = QStringLiteral("与 %1 的连接被重置。").arg(host);
            break;
        case kProxyConnectionFailed:
            detail = QStringLiteral("连接不到%1。").arg(proxyServer);
            hint = QStringLiteral("请检查代理设置，然后点击“返回列表重新选择”重试。");
            break;
        case kProxyAuthRequested:
        case kProxyAuthUnsupported:
            detail = QStringLiteral("%1拒绝了身份验证。").arg(proxySubject);
            hint = QStringLiteral("请检查代理的用户名和密码，然后点击“返回列表重新选择”重试。");
            break;
        case kTunnelConnectionFailed:
        case kSocksConnectionHostUnreachable:
            detail = QStringLiteral("%1无法连接到 %2。").arg(proxySubject, host);
            break;
        default:
            detail = QStringLiteral("%1 的网页无法加载（错误代码 %2）。").arg(host, QString::number(errorCode));
            break;
    }
    return Page(QStringLiteral("无法访问此网站"), detail, hint);
}

QString RendererDiedPage(const QUrl& address)
{
    return Page(QStringLiteral("网页无法显示"),
                QStringLiteral("显示 %1 的网页时出错，重新加载后仍然出错。").arg(Host(address)),
                QStringLiteral("请点击“返回列表重新选择”重试，或关闭此窗口后重新搜索。"));
}

}  // namespace lumiqo
