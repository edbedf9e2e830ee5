#include "platform/browser/ReplyBrowser.h"

#include "core/ReplyText.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ProxyRoutes.h"
#include "platform/browser/ReplyInflater.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <utility>

namespace lumiqo {
namespace {

// True when the decoded text is not what the bytes say in that encoding:
// bytes the encoding has no character for (which the decoder turns into
// U+FFFD) or a lone UTF-16 surrogate.
bool LostInDecoding(const QString& text, const QByteArray& bytes, const char* encoding)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    // A U+FFFD the reply really holds encodes back to the same bytes.
    return text.contains(QChar::ReplacementCharacter) && QStringEncoder(encoding).encode(text) != bytes;
}

// The title the engine's request sets on its page when it is done.
const QString kFetchedTitle = QStringLiteral("lumiqo-reply-fetched");

// Asks for the reply as the reply pane asks, from a page of its origin, and
// reads it to the same cap; what it read waits in window.lumiqoReply, its
// body as bytes; then it sets the page's title. Arguments: [address, Accept,
// Accept-Language, cap, title], all of them the pane's own (the address is
// the player's, a song's digits on the service's prefix), given as JSON so
// that they stay data: no page or user text is ever made into script.
constexpr char kFetchScript[] = R"(
(async ([address, accept, acceptLanguage, cap, title]) => {
  let result = {failed: true};
  try {
    const response = await fetch(address, {
      headers: {'Accept': accept, 'Accept-Language': acceptLanguage},
      credentials: 'include', cache: 'no-store', referrerPolicy: 'no-referrer'});
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done)
        break;
      size += value.length;
      if (size > cap) {
        reader.cancel();
        throw new RangeError('too large');
      }
      chunks.push(value);
    }
    const body = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      body.set(chunk, at);
      at += chunk.length;
    }
    result = {status: response.status, url: response.url,
              type: response.headers.get('Content-Type') || '', body: body};
  } catch (e) {
  }
  window.lumiqoReply = result;
  document.title = title;
})(%1);
)";

}  // namespace

ReplyBrowser::Document ReplyBrowser::Decode(const QByteArray& body, const QByteArray& contentType)
{
    const std::string encoding =
        ReplyEncoding(std::string_view(body.constData(), std::size_t(body.size())), contentType.toStdString());
    const QByteArray bytes =
        body.mid(qsizetype(ByteOrderMarkSize(std::string_view(body.constData(), std::size_t(body.size())), encoding)));
    QStringDecoder decoder(encoding.c_str(), QStringConverter::Flag::Stateless);
    // Every encoding a browser names is one Qt knows; a build of Qt without
    // ICU knows only the Unicode ones, and a reply in another is unreadable.
    if (!decoder.isValid())
        return {true, QString()};
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || LostInDecoding(text, bytes, encoding.c_str()))
        return {true, QString()};
    return {true, text};
}

ReplyBrowser::ReplyBrowser(QWidget* parent)
    : WebBrowser(parent), network_(new QNetworkAccessManager(this)), deadline_(new QTimer(this))
{
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, &ReplyBrowser::OnDeadline);
    // The proxy's question may open the password dialog, which waits for the
    // user: the deadline stands still meanwhile. Connected around the answer,
    // which RouteThroughProxy connects: slots run in the order they were
    // connected.
    connect(network_, &QNetworkAccessManager::proxyAuthenticationRequired, this, &ReplyBrowser::PauseDeadline);
    RouteThroughProxy(network_);
    connect(network_, &QNetworkAccessManager::proxyAuthenticationRequired, this, &ReplyBrowser::ResumeDeadline);
    // One cookie store with the engine's pages: the service may tie its
    // replies to the session its pages began. The jar is the profile's.
    QNetworkCookieJar* jar = EngineCookieJar();
    QObject* owner = jar->parent();
    network_->setCookieJar(jar);
    jar->setParent(owner);
}

ReplyBrowser::~ReplyBrowser() { Abort(); }

void ReplyBrowser::Navigate(const QString& address)
{
    // The same reply asked for again while it is on its way: the user pressed
    // twice. It keeps its request, and its deadline.
    if (IsPending() && QUrl(address) == location_)
        return;
    // A new navigation replaces the one under way, as in any browser.
    Abort();
    if (address.isEmpty())
        return;
    location_ = QUrl(address);
    QNetworkRequest request(location_);
    deadline_->start(deadlineMs_);
    ShowBusy(true);
    // The pane inflates the reply itself. Qt, left to it, decides at the
    // first response it reads whether to inflate, and an informational one
    // (no Content-Encoding) before the final reply leaves the final one
    // compressed; a request that names its encodings gets the body as sent.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    // Asked as the engine's pages ask.
    request.setHeader(QNetworkRequest::UserAgentHeader, EngineUserAgent());
    request.setRawHeader("Accept", EngineAccept());
    request.setRawHeader("Accept-Language", EngineAcceptLanguage());
    // A connection a reply ended early on may still hold what followed (a
    // final reply after an informational one, another protocol after 101):
    // it is never reused, so no later reply is read from it.
    request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    inflater_.reset();
    cutShort_ = false;
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &ReplyBrowser::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ReplyBrowser::OnFinished);
    // Raised from the event loop, never from inside the caller's handler.
    QMetaObject::invokeMethod(
        this, [this] { emit StatusTextChange(kLoadingText); }, Qt::QueuedConnection);
}

void ReplyBrowser::Stop() { Abort(); }

bool ReplyBrowser::Reset()
{
    Abort();
    location_.clear();
    hasBody_ = false;
    bodyText_.clear();
    QMetaObject::invokeMethod(
        this, [this] { emit ResetDone(true); }, Qt::QueuedConnection);
    return true;
}

void ReplyBrowser::hideEvent(QHideEvent* event)
{
    // Its window has gone (an unloaded window is hidden at once and destroyed
    // later): nobody waits for the reply any more. A window minimised by the
    // user still waits.
    if (!event->spontaneous())
        Abort();
    WebBrowser::hideEvent(event);
}

QString ReplyBrowser::LocationURL() const
{
    return location_.isEmpty() ? QString() : location_.toString(QUrl::FullyEncoded);
}

void ReplyBrowser::ShowBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void ReplyBrowser::Abort()
{
    deadline_->stop();
    pausedMs_ = -1;
    ShowBusy(false);
    if (QWebEnginePage* page = engineFetch_) {
        engineFetch_.clear();
        page->disconnect(this);
        page->deleteLater();
    }
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

bool ReplyBrowser::Inflate(const QByteArray& bytes)
{
    if (!inflater_)
        inflater_ = std::make_unique<ReplyInflater>(reply_->rawHeader("Content-Encoding"), kMaxReplyBytes);
    return inflater_->Add(bytes);
}

void ReplyBrowser::OnReadyRead()
{
    if (!reply_)
        return;
    if (!Inflate(reply_->readAll())) {
        cutShort_ = true;
        QNetworkReply* reply = reply_;
        reply->abort();  // finishes the reply, and so raises OnFinished
    }
}

void ReplyBrowser::OnFinished()
{
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    // An aborted reply is closed: there is nothing more to read.
    if (!cutShort_ && reply->isOpen())
        cutShort_ = !Inflate(reply->readAll()) || !inflater_->Finish();
    reply_.clear();
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt before 6.8 skips only "100 Continue": any other informational
    // response ends the reply, empty, and the final one is never read. The
    // engine's network stack skips them as a browser does; it is asked again
    // there when it would take the same route. 101 is no informational
    // response but a change of protocol, and refused.
    if (!cutShort_ && reply->error() == QNetworkReply::NoError && status > 101 && status < 200 &&
        EngineRoutesAlike(location_)) {
        FetchThroughEngine();
        return;
    }
#endif
    deadline_->stop();
    ShowBusy(false);
    location_ = reply->url();
    const bool served =
        inflater_ && !cutShort_ && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    Complete(served ? Decode(inflater_->body(), reply->rawHeader("Content-Type")) : Document{});
}

void ReplyBrowser::FetchThroughEngine()
{
    inflater_.reset();
    auto* page = new QWebEnginePage(EngineProfile(), this);
    engineFetch_ = page;
    // The blank page asks the service for nothing but the reply.
    page->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // As for the reply pane's own requests: the deadline stands still while
    // the proxy's password dialog is open.
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this, &ReplyBrowser::PauseDeadline);
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, page, &AnswerEngineProxy);
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this, &ReplyBrowser::ResumeDeadline);
    const QJsonArray arguments{location_.toString(QUrl::FullyEncoded), QString::fromLatin1(EngineAccept()),
                               QString::fromLatin1(EngineAcceptLanguage()), double(kMaxReplyBytes), kFetchedTitle};
    const QString script = QString::fromLatin1(kFetchScript)
                               .arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
    connect(
        page, &QWebEnginePage::loadFinished, this,
        [page, script](bool) { page->runJavaScript(script, QWebEngineScript::MainWorld); }, Qt::SingleShotConnection);
    connect(page, &QWebEnginePage::titleChanged, this, [this, page](const QString& title) {
        if (title != kFetchedTitle)
            return;
        QPointer<ReplyBrowser> self(this);
        page->runJavaScript(QStringLiteral("window.lumiqoReply"), QWebEngineScript::MainWorld,
                            [self, page = QPointer<QWebEnginePage>(page)](const QVariant& result) {
                                if (self && page && self->engineFetch_ == page)
                                    self->OnEngineFetched(result);
                            });
    });
    // A blank page whose origin is the service's: the request is its own,
    // with the service's cookies, and nothing of the service's runs in it.
    page->setHtml(QString(),
                  location_.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                      .resolved(QUrl(QStringLiteral("/"))));
}

void ReplyBrowser::OnEngineFetched(const QVariant& result)
{
    QWebEnginePage* page = engineFetch_;
    engineFetch_.clear();
    page->disconnect(this);
    page->deleteLater();
    deadline_->stop();
    ShowBusy(false);
    const QVariantMap fetched = result.toMap();
    const int status = fetched.value(QStringLiteral("status")).toInt();
    const bool served = !fetched.value(QStringLiteral("failed")).toBool() && status >= 200 && status < 300;
    if (served)
        location_ = QUrl(fetched.value(QStringLiteral("url")).toString());
    Complete(served ? Decode(fetched.value(QStringLiteral("body")).toByteArray(),
                             fetched.value(QStringLiteral("type")).toString().toLatin1())
                    : Document{});
}

void ReplyBrowser::OnDeadline()
{
    // Given up as no reply at all: no document.
    Abort();
    Complete(Document{});
}

void ReplyBrowser::PauseDeadline()
{
    if (!IsPending() || !deadline_->isActive())
        return;
    pausedMs_ = deadline_->remainingTime();
    deadline_->stop();
}

void ReplyBrowser::ResumeDeadline()
{
    const int left = std::exchange(pausedMs_, -1);
    // Given up meanwhile (its window closed), or never paused.
    if (left >= 0 && IsPending())
        deadline_->start(left);
}

void ReplyBrowser::Complete(const Document& document)
{
    hasBody_ = document.hasBody;
    bodyText_ = document.text;
    inflater_.reset();
    emit StatusTextChange(kDoneText);
    emit DocumentComplete();
}

}  // namespace lumiqo
