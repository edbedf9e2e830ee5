#pragma once

#include "platform/WebBrowser.h"

#include <QPointer>

class QWebEngineView;
class QWebEngineNewWindowRequest;

namespace lumiqo {

// A browser pane over Qt WebEngine. The engine reports loading with signals
// and gives document contents only asynchronously, so the pane makes the
// status texts itself and reads the finished document with one fixed script
// before it raises DocumentComplete.
class WebEngineBrowser : public WebBrowser {
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget* parent);
    ~WebEngineBrowser() override;

    void Navigate(const QString& address) override;
    void Stop() override;
    QString LocationURL() const override;
    bool HasBody() const override { return hasBody_; }
    QString BodyText() const override { return bodyText_; }
    bool Reset() override;
    void FocusLink(const QString& address) override;

    QWebEngineView* View() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartPendingNavigation();
    void OnLoadStarted();
    void OnLoadFinished(bool ok);
    void OnUrlChanged();
    void OnDownloadRefused(const QString& fileName);
    void OnNewWindowRequested(QWebEngineNewWindowRequest& request);

    QWebEngineView* view_;
    bool closing_ = false;
    bool navigated_ = false;    // the pane's own first navigation has begun
    QString pendingAddress_;    // asked for, not yet handed to the engine
    int navigationsBegun_ = 0;  // of the pane's own, handed to the engine
    // Until the engine tells the start of the pane's latest navigation, a
    // completion it tells is of the page that navigation leaves.
    bool leftPageCompletionDue_ = false;
    bool hasBody_ = false;
    QString bodyText_;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    bool historyStarted_ = false;
    bool errorPageComing_ = false;  // the last load failed, and its error page follows
    QMetaObject::Connection resetting_;
};

}  // namespace lumiqo
