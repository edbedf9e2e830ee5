#include "platform/browser/ErrorPage.h"

namespace lumiqo {
namespace {

// Chromium's network error codes (net/base/net_error_list.h) Lumiqo names.
constexpr int kConnectionRefused = -102;
constexpr int kNameNotResolved = -105;
constexpr int kInternetDisconnected = -106;
constexpr int kTimedOut = -7;
constexpr int kConnectionTimedOut = -118;
constexpr int kConnectionReset = -101;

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

}  // namespace

QString LoadFailedPage(const QUrl& address, int errorCode)
{
    QString detail;
    switch (errorCode) {
        case kConnectionRefused:
            detail = QStringLiteral("%1 拒绝了连接请求。");
            break;
        case kNameNotResolved:
            detail = QStringLiteral("找不到 %1 的服务器。");
            break;
        case kInternetDisconnected:
            detail = QStringLiteral("连接不到 %1：网络已断开。");
            break;
        case kTimedOut:
        case kConnectionTimedOut:
            detail = QStringLiteral("%1 的响应时间过长。");
            break;
        case kConnectionReset:
            detail = QStringLiteral("与 %1 的连接被重置。");
            break;
        default:
            detail = QStringLiteral("%1 的网页无法加载（错误代码 %2）。").arg(QStringLiteral("%1")).arg(errorCode);
            break;
    }
    return Page(QStringLiteral("无法访问此网站"), detail.arg(Host(address)),
                QStringLiteral("请检查网络连接，然后点击“返回列表重新选择”重试。"));
}

QString RendererDiedPage(const QUrl& address)
{
    return Page(QStringLiteral("网页无法显示"),
                QStringLiteral("显示 %1 的网页时出错，重新加载后仍然出错。").arg(Host(address)),
                QStringLiteral("请点击“返回列表重新选择”重试，或关闭此窗口后重新搜索。"));
}

}  // namespace lumiqo
