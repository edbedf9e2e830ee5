#pragma once

#include <QObject>

class QWidget;

namespace lumiqo {

class WebBrowser;

// The two kinds of browser pane: one that shows the service's pages in the
// web engine, and one that reads a tagged reply as it was served.
enum class PaneKind { Page, Reply };

// The panes live in the browser module (with the web engine), which gets
// ready in steps when a search is coming, so that start-up never pays for the
// engine and no step stalls the user's typing. platform/SearchReadiness.h
// decides when each step runs, through this object; the module itself is
// loaded once for the whole run, whichever object asks.
class BrowserEngine : public QObject {
    Q_OBJECT

public:
    enum class Stage { Idle, Loading, Loaded, Failed };

    explicit BrowserEngine(QObject* parent);

    // Where loading stands: not asked for, under way, ended with the module
    // in, or ended without it (the next pane made reports the failure).
    virtual Stage Now() const;
    // 1. The module's libraries, and OpenGL's shared context before them,
    //    are loaded on a worker thread. Returns at once; later calls do
    //    nothing.
    virtual void Load();
    // 2. Once the module is loaded, the engine starts (its profile: Qt runs
    //    this on the main thread in one piece, some 150 ms) and makes a spare
    //    page for the next pane. Call it where the user is not typing; before
    //    the module is loaded it does nothing.
    virtual void Start();
    // Whether a spare page waits, ready for the next pane.
    virtual bool SparePageWaits() const;

signals:
    // Loading has ended; told from the event loop.
    void Loaded();
    void LoadFailed();
    // A spare page has become ready (told from the event loop), or the one
    // that waited is gone (told at once when a pane takes it).
    void SparePageReady();
    void SparePageGone();

private:
    void LoadEnded();
    void FollowSparePage();

    bool waiting_ = false;
};

// A browser pane, made by the module; whatever preparation is left is done
// first. A module that cannot be loaded ends the application.
WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent);

}  // namespace lumiqo
