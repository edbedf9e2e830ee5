#include "platform/browser/WebEngineBrowser.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

namespace lumiqo {
namespace {

// The commands whose state changes are reported, as the browser control
// numbers them: forward and back.
constexpr int kCommandNavigateForward = 1;
constexpr int kCommandNavigateBack = 2;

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

}  // namespace

namespace {

// A page made ahead of need, already bound to a renderer; taken by the next
// pane once its blank page has loaded, so that nothing of that load reaches
// the pane. Only one waits at a time.
QPointer<QWebEnginePage> g_sparePage;
bool g_spareReady = false;
QMetaObject::Connection g_spareWatch;

void DeleteSparePage() { delete g_sparePage.data(); }

}  // namespace

void WebEngineBrowser::PrepareSparePage()
{
    if (g_sparePage)
        return;
    // The first call starts the engine.
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        // Registered after the engine's own clean-up, so it runs before it.
        qAddPostRoutine(DeleteSparePage);
        cleanupRegistered = true;
    }
    g_sparePage = new QWebEnginePage(profile);
    g_spareReady = false;
    g_spareWatch = QObject::connect(g_sparePage, &QWebEnginePage::loadFinished, [] { g_spareReady = true; });
    g_sparePage->load(QUrl(QStringLiteral("about:blank")));
}

WebEngineBrowser::WebEngineBrowser(QWidget* parent) : WebBrowser(parent), view_(new QWebEngineView(this))
{
    if (g_sparePage && g_spareReady) {
        QObject::disconnect(g_spareWatch);
        g_sparePage->setParent(view_);
        view_->setPage(g_sparePage);
        g_sparePage.clear();
    }
    setFocusProxy(view_);
    QWebEnginePage* page = view_->page();
    // The engine emits these from inside its own callbacks; queued, a handler
    // that waits in a modal box leaves the engine working.
    connect(page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::OnLoadStarted, Qt::QueuedConnection);
    connect(page, &QWebEnginePage::loadFinished, this, &WebEngineBrowser::OnLoadFinished, Qt::QueuedConnection);
    connect(page, &QWebEnginePage::newWindowRequested, this, &WebEngineBrowser::OnNewWindowRequested);
}

QByteArray WebEngineBrowser::UserAgent() { return QWebEngineProfile::defaultProfile()->httpUserAgent().toUtf8(); }

WebEngineBrowser::~WebEngineBrowser()
{
    // The view calls pending script callbacks while it is destroyed; they must
    // find this pane closing, not half gone.
    closing_ = true;
    delete view_;
    // The next search gets its page ready while nobody waits for it.
    QTimer::singleShot(0, qApp, &WebEngineBrowser::PrepareSparePage);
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
    view_->load(QUrl(address));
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

void WebEngineBrowser::OnLoadFinished()
{
    if (closing_ || !navigated_)
        return;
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
    const QString href = requested.isEmpty() ? QString() : requested.toString(QUrl::FullyEncoded);
    QMetaObject::invokeMethod(
        this,
        [this, href] {
            bool cancel = false;
            emit NewWindow2(&cancel, href);
        },
        Qt::QueuedConnection);
}

}  // namespace lumiqo
