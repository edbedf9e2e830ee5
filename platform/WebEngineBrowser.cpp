#include "platform/WebEngineBrowser.h"

#include <QResizeEvent>
#include <QUrl>
#include <QVariantMap>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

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

const QString WebEngineBrowser::kLoadingText = QStringLiteral("正在打开网页…");
const QString WebEngineBrowser::kDoneText = QStringLiteral("完成");

WebEngineBrowser::WebEngineBrowser(QWidget* parent) : WebBrowser(parent), view_(new QWebEngineView(this))
{
    setFocusProxy(view_);
    QWebEnginePage* page = view_->page();
    connect(page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::onLoadStarted);
    connect(page, &QWebEnginePage::loadFinished, this, &WebEngineBrowser::onLoadFinished);
    connect(page, &QWebEnginePage::newWindowRequested, this, &WebEngineBrowser::onNewWindowRequested);
}

WebEngineBrowser::~WebEngineBrowser()
{
    // The view calls pending script callbacks while it is destroyed; they must
    // find this pane closing, not half gone.
    closing_ = true;
    delete view_;
}

void WebEngineBrowser::Navigate(const QString& address)
{
    if (address.isEmpty())
        return;
    view_->load(QUrl(address));
}

void WebEngineBrowser::Navigate2(const QString& address) { Navigate(address); }

void WebEngineBrowser::Stop() { view_->stop(); }

QString WebEngineBrowser::LocationURL() const
{
    const QUrl url = view_->url();
    return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
}

void WebEngineBrowser::resizeEvent(QResizeEvent* event)
{
    view_->setGeometry(QRect(QPoint(0, 0), event->size()));
    WebBrowser::resizeEvent(event);
}

void WebEngineBrowser::onLoadStarted()
{
    if (closing_)
        return;
    emit StatusTextChange(kLoadingText);
}

void WebEngineBrowser::onLoadFinished()
{
    if (closing_)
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
        emit self->DocumentComplete();
    });
}

void WebEngineBrowser::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    if (closing_)
        return;
    // Not opening the request in a page of ours means no window is created.
    const QUrl requested = request.requestedUrl();
    bool cancel = false;
    emit NewWindow2(&cancel, requested.isEmpty() ? QString() : requested.toString(QUrl::FullyEncoded));
}

}  // namespace lumiqo
