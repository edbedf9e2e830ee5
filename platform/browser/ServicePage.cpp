#include "platform/browser/ServicePage.h"

#include "platform/browser/EngineProfile.h"
#include "platform/browser/ErrorPage.h"
#include "platform/browser/ProxyRoutes.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace lumiqo {
namespace {

// A navigation given up because another one took its place.
constexpr int kAborted = -3;
// A renderer that dies again within this time of its reload is not reloaded.
constexpr qint64 kRepeatedDeathMs = 10000;

QString DialogTitle(const QUrl& securityOrigin)
{
    const QString host = securityOrigin.host(QUrl::FullyDecoded);
    return host.isEmpty() ? QStringLiteral("网页消息") : QStringLiteral("%1 显示").arg(host);
}

}  // namespace

ServicePage::ServicePage(QObject* parent) : QWebEnginePage(EngineProfile(), parent)
{
    // Lumiqo shows its own error page: the engine's own one asks the system
    // for its interface font from inside the renderer's sandbox, where the
    // font configuration cannot be read (a "Fontconfig error" on stderr).
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(this, &QWebEnginePage::loadingChanged, this, &ServicePage::OnLoadingChanged);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this, &AnswerEngineProxy);
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int) { OnRenderProcessTerminated(status); });

    // A page that asks for something the user cannot grant here gets "no"
    // at once, so it never waits for an answer.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(this, &QWebEnginePage::quotaRequested, this, [](QWebEngineQuotaRequest request) { request.reject(); });
    QT_WARNING_POP
}

void ServicePage::Navigate(const QUrl& address)
{
    ++navigations_;
    load(address);
}

QWidget* ServicePage::DialogParent() const { return QWebEngineView::forPage(this); }

void ServicePage::javaScriptAlert(const QUrl& securityOrigin, const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, DialogTitle(securityOrigin), message, QMessageBox::Ok, DialogParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool ServicePage::javaScriptConfirm(const QUrl& securityOrigin, const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, DialogTitle(securityOrigin), message, QMessageBox::Ok | QMessageBox::Cancel,
                    DialogParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return box.exec() == QMessageBox::Ok;
}

bool ServicePage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                                   QString* result)
{
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(DialogTitle(securityOrigin));
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *result = dialog.textValue();
    return true;
}

void ServicePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                           const QString& sourceID)
{
    if (EngineDiagnosticsWanted())
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

bool ServicePage::ShowsErrorPageAfter(const QWebEngineLoadingInfo& loading)
{
    return loading.status() == QWebEngineLoadingInfo::LoadFailedStatus && loading.errorCode() != kAborted;
}

void ServicePage::OnLoadingChanged(const QWebEngineLoadingInfo& loading)
{
    if (!ShowsErrorPageAfter(loading))
        return;
    // Shown at the address that failed, as a browser shows its error page.
    setHtml(LoadFailedPage(loading.url(), loading.errorCode()), loading.url());
}

void ServicePage::OnRenderProcessTerminated(RenderProcessTerminationStatus status)
{
    // A page that shows nothing yet (a spare, or a window's before its first
    // navigation) is not reloaded: its first navigation starts a renderer,
    // and a reload in flight would swallow that navigation.
    if (status == NormalTerminationStatus || url().isEmpty() || url() == QUrl(QStringLiteral("about:blank")))
        return;
    if (!lastDeath_.isValid() || lastDeath_.elapsed() >= kRepeatedDeathMs)
        deathsInRow_ = 0;
    lastDeath_.start();
    // Once reloaded, once told; a renderer that keeps dying is left alone
    // rather than started again and again.
    if (++deathsInRow_ > 2)
        return;
    const bool reload = deathsInRow_ == 1;
    const QUrl address = url();
    const int navigations = navigations_;
    // Out of the engine's notification first.
    QTimer::singleShot(0, this, [this, reload, address, navigations] {
        // A page asked for in its place since needs neither.
        if (navigations_ != navigations)
            return;
        if (reload)
            triggerAction(Reload);
        else
            setHtml(RendererDiedPage(address), address);
    });
}

}  // namespace lumiqo
