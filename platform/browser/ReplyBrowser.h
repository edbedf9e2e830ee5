#pragma once

#include "platform/WebBrowser.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace lumiqo {

// A browser pane for the player's tagged replies. It loads the page over HTTP
// as the engine's pages do (their cookies, languages and user agent) and
// keeps its text exactly as the service served it: no script runs, no markup
// is repaired, and only a successful reply (2xx) counts as a document. The
// text is decoded as a browser decodes it. It shows nothing; the pane is only
// a speck in its window.
class ReplyBrowser : public WebBrowser {
    Q_OBJECT

public:
    // A reply larger than this is no document: the transfer is cut short.
    static constexpr qint64 kMaxReplyBytes = 32 * 1024 * 1024;
    // A reply that sends nothing for this long is given up.
    static constexpr int kTransferTimeoutMs = 30000;

    explicit ReplyBrowser(QWidget* parent);
    ~ReplyBrowser() override;

    void Navigate(const QString& address) override;
    void Stop() override;
    QString LocationURL() const override;
    bool HasBody() const override { return hasBody_; }
    QString BodyText() const override { return bodyText_; }

    // A served reply as a document: its text, decoded as a browser decodes
    // it. Text that is not valid in its encoding leaves the document empty.
    struct Document {
        bool hasBody = false;
        QString text;
    };
    static Document Decode(const QByteArray& body, const QByteArray& contentType);

private:
    void OnReadyRead();
    void OnFinished();
    void Abort();

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QByteArray received_;
    bool tooLarge_ = false;
    QUrl location_;
    bool hasBody_ = false;
    QString bodyText_;
};

}  // namespace lumiqo
