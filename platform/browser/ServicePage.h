#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

class QCheckBox;
class QDialog;

namespace lumiqo {

// A page of the music service, as Lumiqo's browser shows it: its script
// dialogs speak Chinese and name the page's host; requests for permissions
// are refused at once instead of being left unanswered; a load that fails
// shows Lumiqo's own Chinese error page at the address that failed; a
// renderer that dies, or stops answering while its page is shown, is
// reloaded once, and shows a Chinese message if that happens again soon
// after. Script dialogs never block the window they belong to, and a page
// that keeps showing them can be silenced. Console messages are kept for
// debugging.
class ServicePage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit ServicePage(QObject* parent = nullptr);

    // Loads an address, as load() does; a pane's own navigations go through
    // here, so that they take precedence over a reload after a renderer died.
    void Navigate(const QUrl& address);
    // Forgets what it learned of the pages it showed (renderer deaths,
    // silenced dialogs, a probe on its way), as a new page knows nothing.
    void Forget();

    // Whether a load that ended so is followed by Lumiqo's error page: it
    // failed, and not because another load took its place.
    static bool ShowsErrorPageAfter(const class QWebEngineLoadingInfo& loading);

    // Whether a script dialog of the page is open.
    bool InDialog() const { return !dialog_.isNull(); }
    // Closes the open script dialog, if any, with the answer "cancel".
    void CloseDialog();

signals:
    // The page asked to save something, and was refused.
    void DownloadRefused(const QString& fileName);
    // A script dialog of the page has closed; the page's script goes on once
    // control returns to the engine.
    void DialogClosed();

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    void OnLoadingChanged(const class QWebEngineLoadingInfo& loading);
    void OnRenderProcessTerminated(RenderProcessTerminationStatus status);
    void AfterDeath(bool reload, const QUrl& pending, const QUrl& address, int navigations);
    // Whether a dialog the page asks for is shown at all: a page that has
    // been silenced, or whose window is gone, gets the "cancel" answer.
    bool DialogWanted() const;
    // Whether the dialog offers to silence the page: it comes soon after
    // the previous one.
    bool OffersSilence() const;
    // Shows a dialog of the page and waits for its answer, the window left
    // usable; false when it was cancelled or closed.
    bool RunDialog(QDialog& dialog, const QCheckBox* silence);
    // A new page may show dialogs again, and is not offered silence at once.
    void ForgetDialogs();
    void WatchForHang();
    void ForgetProbe();

    int navigations_ = 0;
    QUrl ownAddress_;  // of the pane's latest own navigation
    bool ownLoaded_ = true;
    // Since the last death, or since the reload after it ended loading.
    QElapsedTimer lastDeath_;
    int deathsInRow_ = 0;
    bool reloadingAfterDeath_ = false;
    QPointer<QDialog> dialog_;
    QElapsedTimer lastDialogClosed_;
    bool silenced_ = false;
    QTimer hangWatch_;
    QElapsedTimer probeSent_;  // valid while a probe awaits its answer
    int probeSerial_ = 0;
};

}  // namespace lumiqo
