#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace lumiqo {

class WebBrowser;

// The two kinds of browser pane: one that shows the service's pages in the
// web engine, and one that reads a tagged reply as it was served.
enum class PaneKind { Page, Reply };

// The panes live in the browser module (with the web engine), which gets
// ready in steps when a search is coming, so that start-up never pays for the
// engine and no step stalls the user's typing. platform/SearchReadiness.h
// decides when each step runs.

// 1. The module's libraries, and OpenGL's shared context before them, are
//    loaded on a worker thread. Returns at once; later calls do nothing.
void LoadBrowserEngine();
// Where loading stands: under way, ended with the module in, or ended
// without it (the next pane made reports the failure).
bool BrowserEngineLoading();
bool BrowserEngineLoaded();
bool BrowserEngineFailed();

// 2. Once the module is loaded, the engine starts (its profile: Qt runs this
//    on the main thread in one piece, some 150 ms) and makes a spare page for
//    the next pane. Call it where the user is not typing; before the module
//    is loaded it does nothing.
void StartBrowserEngine();

// Whether a spare page waits, ready for the next pane.
bool SparePageWaits();

// Calls `progress` on the main thread whenever preparation has gone a step
// further (loading has ended, a spare page is ready), for as long as
// `context` lives.
void OnBrowserEngineProgress(QObject* context, std::function<void()> progress);

// A browser pane, made by the module; whatever preparation is left is done
// first. A module that cannot be loaded ends the application.
WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent);

// Raises the engine's events on the main thread.
class BrowserEngineEvents : public QObject {
    Q_OBJECT

public:
    static BrowserEngineEvents& Instance();

signals:
    void Progress();
};

}  // namespace lumiqo
