#include "platform/browser/ServicePage.h"

#include "app/ModalScope.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ErrorPage.h"
#include "platform/browser/ProxyRoutes.h"

#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QInputDialog>
#include <QLayout>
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWindow>

#include <csignal>
#include <functional>

namespace lumiqo {
namespace {

// A navigation given up because another one took its place.
constexpr int kAborted = -3;
// A renderer that dies again within this time of its reload is not reloaded.
// Counted from the end of the reload's loading: a page that hangs is ended
// some seconds after it loads, and a slow machine takes seconds more to load
// it; counted from the death, such a page would be reloaded for ever.
constexpr qint64 kRepeatedDeathMs = 10000;

// A dialog this soon after the page's previous one offers to silence it.
constexpr qint64 kDialogsInRowMs = 10000;
// A renderer that leaves a probe unanswered this long is taken as hung.
constexpr qint64 kHangMs = 5000;
constexpr int kHangCheckMs = 1000;

QString DialogTitle(const QUrl& securityOrigin)
{
    const QString host = securityOrigin.host(QUrl::FullyDecoded);
    return host.isEmpty() ? QStringLiteral("网页消息") : QStringLiteral("%1 显示").arg(host);
}

QCheckBox* SilenceBox()
{
    auto* box = new QCheckBox(QStringLiteral("阻止此网页创建更多对话框"));
    box->setObjectName(QStringLiteral("PageDialogSilence"));
    return box;
}

// Disables a window's contents but not the window: its close box goes on
// working while a page dialog waits, and nothing else in it is pressed.
class ContentsDisabled {
public:
    explicit ContentsDisabled(QWidget* window)
    {
        for (QObject* child : window->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->isWindow() && !widget->testAttribute(Qt::WA_ForceDisabled)) {
                widget->setEnabled(false);
                disabled_.append(widget);
            }
        }
    }
    ~ContentsDisabled()
    {
        for (const QPointer<QWidget>& widget : disabled_) {
            if (widget)
                widget->setEnabled(true);
        }
    }
    ContentsDisabled(const ContentsDisabled&) = delete;
    ContentsDisabled& operator=(const ContentsDisabled&) = delete;

private:
    QList<QPointer<QWidget>> disabled_;
};

// Calls `gone` when a window is hidden by the program (unloaded, closed) or
// destroyed; minimising it is no reason.
class WindowGoneWatch : public QObject {
public:
    WindowGoneWatch(QWidget* window, std::function<void()> gone) : window_(window), gone_(std::move(gone))
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { gone_(); });
    }
    ~WindowGoneWatch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
            gone_();
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> gone_;
};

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
    hangWatch_.setInterval(kHangCheckMs);
    connect(&hangWatch_, &QTimer::timeout, this, &ServicePage::WatchForHang);

    // A page that asks for something the user cannot grant here gets "no"
    // at once, so it never waits for an answer. From Qt 6.8 every kind of
    // permission comes through one signal, the older one's among them.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this,
            [](QWebEnginePermission permission) { permission.deny(); });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
#endif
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
    ownAddress_ = address;
    ownLoaded_ = false;
    // The engine tells no start of loading for a page asked for while the
    // one shown is still loading (a picture that never comes): the pane's own
    // page starts with a clean slate here, whatever the engine tells.
    ForgetDialogs();
    hangWatch_.start();
    load(address);
}

bool ServicePage::DialogWanted() const
{
    if (silenced_)
        return false;
    const QWebEngineView* view = QWebEngineView::forPage(this);
    return view && view->window()->isVisible();
}

bool ServicePage::OffersSilence() const
{
    return lastDialogClosed_.isValid() && lastDialogClosed_.elapsed() < kDialogsInRowMs;
}

void ServicePage::CloseDialog()
{
    if (dialog_)
        dialog_->reject();
}

bool ServicePage::RunDialog(QDialog& dialog, const QCheckBox* silence)
{
    QWidget* window = QWebEngineView::forPage(this)->window();
    // No parent that could be destroyed under the dialog's own loop; the
    // window is only its transient parent, for stacking.
    dialog.setObjectName(QStringLiteral("PageDialog"));
    dialog.setWindowModality(Qt::NonModal);
    dialog.winId();
    dialog.windowHandle()->setTransientParent(window->windowHandle());
    dialog.adjustSize();
    dialog.move(window->frameGeometry().center() - dialog.rect().center());

    // The engine wants the answer synchronously, so the dialog runs a loop of
    // its own; not a modal one, which would drop the window's close events.
    // The engine runs none of its own work meanwhile: a renderer that dies
    // under the dialog is reported once the dialog has returned.
    const ModalScope scope;
    const ContentsDisabled disabled(window);
    const WindowGoneWatch watch(window, [&dialog] { dialog.reject(); });
    QEventLoop loop;
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QPointer<ServicePage> self(this);
    dialog_ = &dialog;
    ForgetProbe();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec();
    if (!self)
        return false;
    dialog_.clear();
    lastDialogClosed_.start();
    if (silence && silence->isChecked())
        silenced_ = true;
    emit DialogClosed();
    return dialog.result() == QDialog::Accepted;
}

void ServicePage::javaScriptAlert(const QUrl& securityOrigin, const QString& message)
{
    if (!DialogWanted())
        return;
    QMessageBox box(QMessageBox::NoIcon, DialogTitle(securityOrigin), message, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (OffersSilence())
        box.setCheckBox(SilenceBox());
    RunDialog(box, box.checkBox());
}

bool ServicePage::javaScriptConfirm(const QUrl& securityOrigin, const QString& message)
{
    if (!DialogWanted())
        return false;
    QMessageBox box(QMessageBox::NoIcon, DialogTitle(securityOrigin), message, QMessageBox::Ok | QMessageBox::Cancel);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    if (OffersSilence())
        box.setCheckBox(SilenceBox());
    RunDialog(box, box.checkBox());
    return box.clickedButton() == ok;
}

bool ServicePage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                                   QString* result)
{
    if (!DialogWanted())
        return false;
    QInputDialog dialog;
    dialog.setWindowTitle(DialogTitle(securityOrigin));
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    QCheckBox* silence = nullptr;
    if (OffersSilence()) {
        // Above the buttons, as a message box places it.
        silence = SilenceBox();
        auto* layout = qobject_cast<QBoxLayout*>(dialog.layout());
        if (layout)
            layout->insertWidget(layout->count() - 1, silence);
        else
            silence->setParent(&dialog);
    }
    if (!RunDialog(dialog, silence))
        return false;
    *result = dialog.textValue();
    return true;
}

bool ServicePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // As browsers do, a page may not send the whole pane to a data: address
    // (a page of its own making at an address that says nothing); Lumiqo's
    // own loads may, and so may a reload or a step back to one of them.
    const bool pageAsked =
        type != NavigationTypeTyped && type != NavigationTypeReload && type != NavigationTypeBackForward;
    if (isMainFrame && pageAsked && url.scheme() == QLatin1String("data"))
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void ServicePage::Forget()
{
    ForgetProbe();
    deathsInRow_ = 0;
    lastDeath_.invalidate();
    reloadingAfterDeath_ = false;
    ForgetDialogs();
}

void ServicePage::ForgetDialogs()
{
    silenced_ = false;
    lastDialogClosed_.invalidate();
}

void ServicePage::ForgetProbe()
{
    probeSent_.invalidate();
    ++probeSerial_;
}

void ServicePage::WatchForHang()
{
    // Only the page the user is looking at: a hidden one costs nothing, and a
    // page waiting for its dialog's answer is not hung.
    const QWebEngineView* view = QWebEngineView::forPage(this);
    const qint64 pid = renderProcessPid();
    if (navigations_ == 0 || !view || !view->isVisible() || InDialog() || pid <= 0) {
        ForgetProbe();
        return;
    }
    if (probeSent_.isValid()) {
        if (probeSent_.elapsed() < kHangMs)
            return;
        ForgetProbe();
        // Ended as the system ends a renderer, so that the page is handled as
        // any whose renderer died: reloaded once, then told.
        ::kill(pid_t(pid), SIGKILL);
        return;
    }
    probeSent_.start();
    const int serial = ++probeSerial_;
    QPointer<ServicePage> self(this);
    runJavaScript(QStringLiteral("0"), [self, serial](const QVariant& result) {
        // Called with no value while the page is being destroyed: nothing
        // of it may be touched then.
        if (!result.isValid())
            return;
        if (self && self->probeSerial_ == serial)
            self->probeSent_.invalidate();
    });
}

void ServicePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                           const QString& sourceID)
{
    if (EngineDiagnosticsWanted())
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

bool ServicePage::ShowsErrorPageAfter(const QWebEngineLoadingInfo& loading)
{
    // A load that failed without an error code lost its renderer: the page
    // is loaded again instead.
    return loading.status() == QWebEngineLoadingInfo::LoadFailedStatus && loading.errorCode() != kAborted &&
           loading.errorCode() != 0;
}

void ServicePage::OnLoadingChanged(const QWebEngineLoadingInfo& loading)
{
    // A probe sent to the document that goes may never be answered.
    ForgetProbe();
    if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A new page starts with a clean slate: it may show dialogs again.
        ForgetDialogs();
    }
    if (loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        ownLoaded_ = true;
    if (reloadingAfterDeath_ && loading.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
        reloadingAfterDeath_ = false;
        lastDeath_.start();
    }
    if (!ShowsErrorPageAfter(loading))
        return;
    // Shown at the address that failed, as a browser shows its error page.
    setHtml(LoadFailedPage(loading.url(), loading.errorCode()), loading.url());
}

void ServicePage::OnRenderProcessTerminated(RenderProcessTerminationStatus status)
{
    ForgetProbe();
    // Its dialog has nobody left to answer.
    CloseDialog();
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
    // A page the pane asked for and never got is the one to load again, not
    // the one it was leaving.
    const QUrl pending = ownLoaded_ ? QUrl() : ownAddress_;
    const QUrl address = url();
    AfterDeath(reload, pending, address, navigations_);
}

void ServicePage::AfterDeath(bool reload, const QUrl& pending, const QUrl& address, int navigations)
{
    // Out of the engine's notification first, and out of the page's dialog.
    QTimer::singleShot(0, this, [this, reload, pending, address, navigations] {
        // A page asked for in its place since needs neither.
        if (navigations_ != navigations)
            return;
        if (InDialog()) {
            connect(
                this, &ServicePage::DialogClosed, this,
                [this, reload, pending, address, navigations] { AfterDeath(reload, pending, address, navigations); },
                Qt::SingleShotConnection);
            return;
        }
        reloadingAfterDeath_ = reload;
        // What is loaded now is a new page, whose start the engine does not
        // tell when the dead one was still loading (a navigation on its way).
        ForgetDialogs();
        if (reload && !pending.isEmpty())
            load(pending);
        else if (reload)
            triggerAction(Reload);
        else
            setHtml(RendererDiedPage(address), address);
    });
}

}  // namespace lumiqo
