#pragma once

#include "platform/WebBrowser.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QVariant;
class QWebEnginePage;

namespace lumiqo {

class ReplyInflater;

// A browser pane for the player's tagged replies. It loads the page over HTTP
// as the engine's pages do (their cookies, languages and user agent) and
// keeps its text exactly as the service served it: no script runs, no markup
// is repaired, and only a successful reply (2xx) counts as a document. It
// inflates a compressed reply itself; the text is decoded as a browser
// decodes it. It shows nothing; the pane is only a speck in its window. Where
// Qt Network cannot read a reply a browser reads (an informational response
// first, before Qt 6.8), it asks again through the engine's network stack, to
// the same cap and deadline.
class ReplyBrowser : public WebBrowser {
    Q_OBJECT

public:
    // A reply larger than this is no document: the transfer is cut short.
    // Counted as inflated, whatever the compression it came in.
    static constexpr qint64 kMaxReplyBytes = 32 * 1024 * 1024;
    // A reply not complete this long after it was asked for is given up,
    // however much of it trickles in meanwhile. The time the user spends
    // over the proxy's password dialog does not count.
    static constexpr int kDeadlineMs = 30000;

    explicit ReplyBrowser(QWidget* parent);
    ~ReplyBrowser() override;

    void Navigate(const QString& address) override;
    void Stop() override;
    QString LocationURL() const override;
    bool HasBody() const override { return hasBody_; }
    QString BodyText() const override { return bodyText_; }
    bool Reset() override;

    // A served reply as a document: its text, decoded as a browser decodes
    // it. Text that is not valid in its encoding leaves the document empty.
    struct Document {
        bool hasBody = false;
        QString text;
    };
    static Document Decode(const QByteArray& body, const QByteArray& contentType);

    // Whether a reply has been asked for and not yet completed.
    bool IsPending() const { return !reply_.isNull() || !engineFetch_.isNull(); }
    // For tests, which cannot wait the whole deadline.
    void SetDeadline(int milliseconds) { deadlineMs_ = milliseconds; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Takes the reply's next bytes; false when it can be no document.
    bool Inflate(const QByteArray& bytes);
    void OnReadyRead();
    void OnFinished();
    // Asks for the reply again through the engine's network stack.
    void FetchThroughEngine();
    void OnEngineFetched(const QVariant& result);
    void OnDeadline();
    void PauseDeadline();
    void ResumeDeadline();
    void Complete(const Document& document);
    void Abort();
    // A busy pointer while a reply is on its way: nothing else shows that
    // "选择完毕" is at work.
    void ShowBusy(bool busy);

    QNetworkAccessManager* network_;
    QTimer* deadline_;
    int deadlineMs_ = kDeadlineMs;
    // What was left of the deadline when the proxy asked for a password; -1
    // when it runs.
    int pausedMs_ = -1;
    bool busy_ = false;
    QPointer<QNetworkReply> reply_;
    // A blank page of the service's origin that asks for the reply when Qt
    // Network could not read it.
    QPointer<QWebEnginePage> engineFetch_;
    // The reply's body as it arrives, inflated; made at its first bytes,
    // when its headers are the final reply's.
    std::unique_ptr<ReplyInflater> inflater_;
    // The reply was cut short: too large, or its body unreadable.
    bool cutShort_ = false;
    QUrl location_;
    bool hasBody_ = false;
    QString bodyText_;
};

}  // namespace lumiqo
