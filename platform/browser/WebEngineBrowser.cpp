#include "platform/browser/WebEngineBrowser.h"

#include "platform/SearchReadiness.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ServicePage.h"
#include "platform/browser/ServiceView.h"
#include "platform/browser/SparePage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>

#include <memory>
#include <utility>

namespace lumiqo {
namespace {

// The commands whose state changes are reported, as the browser control
// numbers them: forward and back.
constexpr int kCommandNavigateForward = 1;
constexpr int kCommandNavigateBack = 2;

// How often a reset asks for the blank page before it gives up.
constexpr int kResetTries = 3;

// Reads the shown document once it has loaded. A reply served as XML is shown
// by Chromium's XML viewer, which rewrites the page (older engines keep the
// source in a hidden element) or draws over it (newer ones); either way the
// text handed on is the markup as written, so the tags can be found in it.
const QString kSnapshotScript = QStringLiteral(R"JS(
(function () {
  var source = document.getElementById('webkit-xml-viewer-source-xml');
  if (source)
    return { hasBody: true, text: source.innerHTML };
  if (document.documentElement && !(document instanceof HTMLDocument))
    return { hasBody: true, text: new XMLSerializer().serializeToString(document) };
  if (!document.body)
    return { hasBody: false, text: '' };
  return { hasBody: true, text: document.body.innerText };
})()
)JS");

// Focuses the first link to the address given, in a world of its own so that
// nothing the page defines is called.
const QString kFocusLinkScript = QStringLiteral(R"JS(
(function (target) {
  var links = document.querySelectorAll('a[href]');
  for (var i = 0; i < links.length; ++i) {
    if (links[i].href === target) {
      links[i].focus();
      return true;
    }
  }
  return false;
})(%1)
)JS");

}  // namespace

WebEngineBrowser::WebEngineBrowser(QWidget* parent) : WebBrowser(parent), view_(new ServiceView(this))
{
    ServicePage* page = ModuleSparePage().Take();
    if (!page)
        page = new ServicePage;
    page->setParent(view_);
    view_->setPage(page);
    setFocusProxy(view_);
    // The engine emits these from inside its own callbacks; queued, a handler
    // that waits in a modal box leaves the engine working.
    connect(page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::OnLoadStarted, Qt::QueuedConnection);
    // A completion handed on after the pane has begun a navigation of its own
    // is of a page it has left: told, it would stop that navigation in a
    // window that stops loading on "完成", as the selection window does.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { leftPageCompletionDue_ = false; });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (leftPageCompletionDue_)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, ok, begun = navigationsBegun_] {
                if (begun == navigationsBegun_)
                    OnLoadFinished(ok);
            },
            Qt::QueuedConnection);
    });
    connect(page, &QWebEnginePage::urlChanged, this, &WebEngineBrowser::OnUrlChanged);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (loading.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            errorPageComing_ = ServicePage::ShowsErrorPageAfter(loading);
    });
    connect(page, &QWebEnginePage::newWindowRequested, this, &WebEngineBrowser::OnNewWindowRequested);
    connect(page, &ServicePage::DownloadRefused, this, &WebEngineBrowser::OnDownloadRefused, Qt::QueuedConnection);
}

WebEngineBrowser::~WebEngineBrowser()
{
    // The view calls pending script callbacks while it is destroyed; they must
    // find this pane closing, not half gone.
    closing_ = true;
    auto* page = static_cast<ServicePage*>(view_->page());
    if (page->InDialog()) {
        // The page's dialog loop is on the stack below: the page, and the view
        // it belongs to, go once the dialog has returned to the engine.
        view_->setParent(nullptr);
        connect(page, &ServicePage::DialogClosed, view_, &QObject::deleteLater);
        page->CloseDialog();
    } else {
        delete view_;
    }
    // The next search gets its page ready while nobody waits for it.
    QTimer::singleShot(0, &ModuleSparePage(), &SparePage::Prepare);
}

bool WebEngineBrowser::Reset()
{
    QWebEnginePage* page = view_->page();
    // A page whose renderer has gone would start a new one, as a new pane's
    // page does; a new pane is as cheap then.
    if (closing_ || page->renderProcessPid() <= 0)
        return false;
    // As before the first navigation: the pane reports nothing, shows no
    // address, and its history starts again with its next page.
    pendingAddress_.clear();
    navigated_ = false;
    historyStarted_ = false;
    hasBody_ = false;
    bodyText_.clear();
    canGoBack_ = canGoForward_ = false;
    errorPageComing_ = false;
    page->setZoomFactor(1.0);
    QObject::disconnect(resetting_);
    const QUrl blank(QStringLiteral("about:blank"));
    // A load under way may still finish in place of the blank page: the
    // blank page is asked for again, a few times.
    auto tries = std::make_shared<int>(0);
    resetting_ = connect(page, &QWebEnginePage::loadFinished, this, [this, blank, tries] {
        if (navigated_)
            return;
        auto* servicePage = static_cast<ServicePage*>(view_->page());
        if (servicePage->url() != blank) {
            if (++*tries < kResetTries) {
                servicePage->Navigate(blank);
                return;
            }
            qCDebug(lcReadiness) << "the list's page could not be reset";
            QObject::disconnect(resetting_);
            emit ResetDone(false);
            return;
        }
        QObject::disconnect(resetting_);
        view_->history()->clear();
        // What the pages it showed left is collected now, while nobody waits
        // for this page, rather than all at once after a hundred searches.
        const QString collector = EngineGarbageCollector();
        if (!collector.isEmpty())
            servicePage->runJavaScript(QStringLiteral("typeof %1 === 'function' && %1()").arg(collector),
                                       QWebEngineScript::ApplicationWorld);
        emit ResetDone(true);
    });
    page->triggerAction(QWebEnginePage::Stop);
    static_cast<ServicePage*>(page)->Forget();
    static_cast<ServicePage*>(page)->Navigate(blank);
    return true;
}

void WebEngineBrowser::FocusLink(const QString& address)
{
    if (closing_ || address.isEmpty())
        return;
    // The address goes in as a JSON string: whatever it holds stays a string.
    const QString argument =
        QString::fromUtf8(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    view_->page()->runJavaScript(kFocusLinkScript.arg(argument), QWebEngineScript::ApplicationWorld);
}

void WebEngineBrowser::Navigate(const QString& address)
{
    if (address.isEmpty())
        return;
    // Started from the event loop: a navigation asked for within the same
    // handler replaces this one before the engine ever begins it, as a
    // browser does with a navigation that has not started yet.
    const bool scheduled = !pendingAddress_.isEmpty();
    pendingAddress_ = address;
    if (!scheduled)
        QMetaObject::invokeMethod(this, &WebEngineBrowser::StartPendingNavigation, Qt::QueuedConnection);
}

void WebEngineBrowser::StartPendingNavigation()
{
    const QString address = std::exchange(pendingAddress_, QString());
    if (address.isEmpty() || closing_)
        return;
    navigated_ = true;
    ++navigationsBegun_;
    // The engine tells a load's start and end from the event loop, after the
    // fact: a page it has just finished loading is told finished after this,
    // and that completion is of the page left. It tells the start of this
    // one first, unless it was still loading, when the two are one load.
    QWebEnginePage* page = view_->page();
    leftPageCompletionDue_ = !page->isLoading();
    static_cast<ServicePage*>(page)->Navigate(QUrl(address));
}

// A navigation asked for but not yet begun is not loading, and goes on.
void WebEngineBrowser::Stop() { view_->stop(); }

QString WebEngineBrowser::LocationURL() const
{
    // A spare page waits on a blank page of its own; the pane has none yet.
    // A navigation not yet begun does not change the page shown.
    if (!navigated_)
        return QString();
    const QUrl url = view_->url();
    return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
}

void WebEngineBrowser::resizeEvent(QResizeEvent* event)
{
    view_->setGeometry(QRect(QPoint(0, 0), event->size()));
    WebBrowser::resizeEvent(event);
}

void WebEngineBrowser::OnLoadStarted()
{
    if (closing_ || !navigated_)
        return;
    emit StatusTextChange(kLoadingText);
}

void WebEngineBrowser::OnUrlChanged()
{
    // The pane's history starts with its own first page: the blank page that
    // a spare page loaded while it waited is not part of it.
    if (closing_ || !navigated_ || historyStarted_)
        return;
    historyStarted_ = true;
    view_->history()->clear();
}

void WebEngineBrowser::OnDownloadRefused(const QString& fileName)
{
    if (closing_)
        return;
    emit StatusTextChange(QStringLiteral("已拒绝下载“%1”：Lumiqo 不保存任何文件").arg(fileName));
    // The page shown has not changed: unless another is on its way, it is
    // still loaded.
    if (!view_->page()->isLoading())
        emit StatusTextChange(kDoneText);
}

void WebEngineBrowser::OnLoadFinished(bool ok)
{
    if (closing_ || !navigated_)
        return;
    if (!ok) {
        // A load that failed is followed by the page that tells so, and one
        // given up for another by that other: the one that follows is
        // reported. A load given up for nothing (it became a download) leaves
        // the page that was shown, loaded.
        if (!errorPageComing_ && !view_->page()->isLoading())
            emit StatusTextChange(kDoneText);
        return;
    }
    QWebEngineHistory* history = view_->history();
    if (history->canGoBack() != canGoBack_) {
        canGoBack_ = history->canGoBack();
        emit CommandStateChange(kCommandNavigateBack, canGoBack_);
    }
    if (history->canGoForward() != canGoForward_) {
        canGoForward_ = history->canGoForward();
        emit CommandStateChange(kCommandNavigateForward, canGoForward_);
    }
    emit StatusTextChange(kDoneText);

    QPointer<WebEngineBrowser> self(this);
    view_->page()->runJavaScript(kSnapshotScript, [self](const QVariant& result) {
        if (!self || self->closing_ || !result.isValid())
            return;
        const QVariantMap snapshot = result.toMap();
        self->hasBody_ = snapshot.value(QStringLiteral("hasBody")).toBool();
        self->bodyText_ = snapshot.value(QStringLiteral("text")).toString();
        // Out of the engine's callback first.
        QMetaObject::invokeMethod(
            self, [self] { emit self->DocumentComplete(); }, Qt::QueuedConnection);
    });
}

void WebEngineBrowser::OnNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    if (closing_)
        return;
    // Not opening the request in a page of ours means no window is created.
    const QUrl requested = request.requestedUrl();
    // A window of a page's own making (data:) is opened nowhere, as browsers
    // refuse a page that sends a whole window there.
    const bool nowhere = requested.isEmpty() || requested.scheme() == QLatin1String("data");
    const QString href = nowhere ? QString() : requested.toString(QUrl::FullyEncoded);
    QMetaObject::invokeMethod(
        this,
        [this, href] {
            bool cancel = false;
            emit NewWindow2(&cancel, href);
        },
        Qt::QueuedConnection);
}

}  // namespace lumiqo
