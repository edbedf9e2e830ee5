#pragma once

#include "platform/BrowserEngine.h"
#include "platform/NextWindow.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

// Each step of getting a search ready, on with LUMIQO_DEBUG set.
Q_DECLARE_LOGGING_CATEGORY(lcReadiness)

namespace lumiqo {

class SearchIntent;

// The one owner of getting the next search ready. A search is ready when the
// selection window it will show is built and has rendered once off-screen,
// so that showing it maps it at once, its page bound to a renderer. The
// states, and what moves each on:
//
//   Idle        nothing asked yet.
//               A sign that a search is coming (SearchIntent::Coming):
//               Loading.
//   Loading     the browser module, and OpenGL's shared context before it,
//               load on a worker thread.
//               Loading ends (BrowserEngine::Loaded, LoadFailed): Loaded, or
//               Failed.
//   Loaded      the module is in; the engine has not started (that takes the
//               main thread some 150 ms in one piece).
//               A quiet moment (SearchIntent::Quiet: the user leaves off
//               typing, the pointer reaches "确定") or a waiting search:
//               the engine starts, PageComing.
//   PageComing  the engine makes a spare page for the next pane.
//               The page is ready (BrowserEngine::SparePageReady): PageReady.
//   PageReady   a spare page waits; if it goes unused (SparePageGone),
//               PageComing again.
//               A quiet moment with the main window shown, or a waiting
//               search: the next selection window is built, Rendering.
//   Rendering   the window renders once off-screen, from the event loop; or
//               the window of the last search, kept when it unloaded, is
//               reset to what a new one shows (its page back to a blank one)
//               (NextWindow::GettingReady).
//               Done (NextWindow::Ready): Ready. Destroyed, or not reset
//               after all (NextWindow::Gone): back to what the engine has.
//   Ready       the window waits; "确定" shows it at once. A search takes it
//               (NextWindow::Taken), and it is Ready while open; when it
//               unloads (NextWindow::Gone) it is kept and reset (Rendering
//               again), or, if it cannot be, destroyed, and the engine's next
//               spare page starts the climb again from PageComing.
//   Failed      the module could not be loaded: a search goes ahead, and the
//               window it builds reports the failure.
//
// A search that cannot wait (Hurry) takes every step as soon as it can,
// quiet or not; if no spare page is ready within kSparePageWaitMs, its window
// is built without one. Nothing here waits in a loop: every step returns,
// and the next follows an event. What it knows is moved only by the events
// named above; it calls the engine and the next window, never the intent.
class SearchReadiness : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Loading, Loaded, PageComing, PageReady, Rendering, Ready, Failed };
    Q_ENUM(State)

    static constexpr int kSparePageWaitMs = 10000;

    // Drives `engine` and `next`, which it takes as children; starts from
    // where they stand.
    SearchReadiness(BrowserEngine* engine, NextWindow* next, QObject* parent);

    State Current() const;
    // Whether a search can go ahead now.
    bool IsReady() const;

    // Acts on the signs `intent` reports.
    void Follow(const SearchIntent* intent);

    // A search waits: every step left runs as soon as it can, and Ready
    // follows. Calm() gives that up (the search was cancelled).
    void Hurry();
    void Calm();

signals:
    // A search waiting (Hurry) can go ahead now.
    void Ready();

private:
    void Load();
    void StartEngine();
    bool CanBuildWindow() const;
    void BuildWindow();
    void QuietSteps();
    void Update();

    BrowserEngine* engine_;
    NextWindow* next_;
    // What is known, each moved by its events.
    BrowserEngine::Stage module_;
    bool engineStarted_ = false;
    bool spareWaits_;
    NextWindow::Stage window_;
    // The user allows the heavy steps (between SearchIntent's Quiet and Busy).
    bool quiet_ = false;

    State last_;
    bool hurry_ = false;
    bool buildWithoutPage_ = false;
    bool building_ = false;
    QTimer spareWait_;
    QTimer quietStep_;
};

}  // namespace lumiqo
