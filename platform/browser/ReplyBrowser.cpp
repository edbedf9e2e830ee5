#include "platform/browser/ReplyBrowser.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace lumiqo {
namespace {

// The charset the reply declares in its Content-Type, if any.
QByteArray DeclaredCharset(const QNetworkReply& reply)
{
    const QByteArray type = reply.header(QNetworkRequest::ContentTypeHeader).toByteArray();
    for (const QByteArray& parameter : type.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).trimmed().replace('"', "");
    }
    return {};
}

// The service writes UTF-8; a reply that names another charset Qt knows is
// read in that one. Fields that are not valid in it become U+FFFD, never
// anything that could pass for markup.
QString Decode(const QByteArray& body, const QByteArray& charset)
{
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

}  // namespace

ReplyBrowser::ReplyBrowser(QWidget* parent) : WebBrowser(parent), network_(new QNetworkAccessManager(this)) {}

ReplyBrowser::~ReplyBrowser() { Abort(); }

void ReplyBrowser::Navigate(const QString& address)
{
    // A new navigation replaces the one under way, as in any browser.
    Abort();
    if (address.isEmpty())
        return;
    location_ = QUrl(address);
    QNetworkRequest request(location_);
    request.setTransferTimeout(kTransferTimeoutMs);
    if (!userAgent_.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
    received_.clear();
    tooLarge_ = false;
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &ReplyBrowser::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ReplyBrowser::OnFinished);
    // Raised from the event loop, never from inside the caller's handler.
    QMetaObject::invokeMethod(
        this, [this] { emit StatusTextChange(kLoadingText); }, Qt::QueuedConnection);
}

void ReplyBrowser::Stop() { Abort(); }

QString ReplyBrowser::LocationURL() const
{
    return location_.isEmpty() ? QString() : location_.toString(QUrl::FullyEncoded);
}

void ReplyBrowser::Abort()
{
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void ReplyBrowser::OnReadyRead()
{
    if (!reply_)
        return;
    received_ += reply_->readAll();
    if (received_.size() > kMaxReplyBytes) {
        tooLarge_ = true;
        received_.clear();
        QNetworkReply* reply = reply_;
        reply->abort();  // finishes the reply, and so raises OnFinished
    }
}

void ReplyBrowser::OnFinished()
{
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    reply_.clear();
    reply->deleteLater();
    if (!tooLarge_)
        received_ += reply->readAll();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    location_ = reply->url();
    hasBody_ = !tooLarge_ && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    bodyText_ = hasBody_ ? Decode(received_, DeclaredCharset(*reply)) : QString();
    received_.clear();
    emit StatusTextChange(kDoneText);
    emit DocumentComplete();
}

}  // namespace lumiqo
