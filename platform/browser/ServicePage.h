#pragma once

#include <QElapsedTimer>
#include <QWebEnginePage>

namespace lumiqo {

// A page of the music service, as Lumiqo's browser shows it: its script
// dialogs speak Chinese and name the page's host; requests for permissions
// are refused at once instead of being left unanswered; a load that fails
// shows Lumiqo's own Chinese error page at the address that failed; a
// renderer that dies is reloaded once, and shows a Chinese message if it
// dies again soon after. Console messages are kept for debugging.
class ServicePage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit ServicePage(QObject* parent = nullptr);

    // Loads an address, as load() does; a pane's own navigations go through
    // here, so that they take precedence over a reload after a renderer died.
    void Navigate(const QUrl& address);

    // Whether a load that ended so is followed by Lumiqo's error page: it
    // failed, and not because another load took its place.
    static bool ShowsErrorPageAfter(const class QWebEngineLoadingInfo& loading);

signals:
    // The page asked to save something, and was refused.
    void DownloadRefused(const QString& fileName);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    void OnLoadingChanged(const class QWebEngineLoadingInfo& loading);
    void OnRenderProcessTerminated(RenderProcessTerminationStatus status);
    QWidget* DialogParent() const;

    int navigations_ = 0;
    QElapsedTimer lastDeath_;
    int deathsInRow_ = 0;
};

}  // namespace lumiqo
