#pragma once

#include "platform/SearchIntent.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

// Each step of getting a search ready, on with LUMIQO_DEBUG set.
Q_DECLARE_LOGGING_CATEGORY(lcReadiness)

namespace lumiqo {

// The one owner of getting the next search ready. A search is ready when the
// selection window it will show is built and has rendered once off-screen,
// so that showing it maps it at once, its page bound to a renderer. The
// states, and what moves each on:
//
//   Idle        nothing asked yet.
//               A sign that a search is coming (SearchIntent): Loading.
//   Loading     the browser module, and OpenGL's shared context before it,
//               load on a worker thread.
//               Loading ends: Loaded, or Failed.
//   Loaded      the module is in; the engine has not started (that takes the
//               main thread some 150 ms in one piece).
//               A quiet moment (the user leaves off typing, the pointer
//               reaches "确定") or a waiting search:
//               the engine starts, PageComing.
//   PageComing  the engine makes a spare page for the next pane.
//               The page is ready: PageReady.
//   PageReady   a spare page waits.
//               A quiet moment with the main window shown, or a waiting
//               search: the next selection window is built, Rendering.
//   Rendering   the window renders once off-screen, from the event loop; or
//               the window of the last search, kept when it unloaded, is
//               reset to what a new one shows (its page back to a blank one).
//               Done: Ready.
//   Ready       the window waits; "确定" shows it at once. A search takes it;
//               when it unloads it is kept and reset (Rendering again), or, if
//               it cannot be, destroyed, and the engine's next spare page
//               starts the climb again from PageComing.
//   Failed      the module could not be loaded: a search goes ahead, and the
//               window it builds reports the failure.
//
// A search that cannot wait (Hurry) takes every step as soon as it can,
// quiet or not; if no spare page is ready within kSparePageWaitMs, its window
// is built without one. Nothing here waits in a loop: every step returns,
// and the next follows an event.
class SearchReadiness : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Loading, Loaded, PageComing, PageReady, Rendering, Ready, Failed };
    Q_ENUM(State)

    static constexpr int kSparePageWaitMs = 10000;

    explicit SearchReadiness(QObject* parent);

    State Current() const { return state_; }
    // Whether a search can go ahead now: read from what is, not from the last
    // step seen (a search may have taken the window since).
    bool IsReady() const;

    // The steps SearchIntent runs on the signs that it watches.
    SearchIntent::Steps IntentSteps();

    // A search waits: every step left runs as soon as it can, and Ready
    // follows. Calm() gives that up (the search was cancelled).
    void Hurry();
    void Calm();

signals:
    // A search waiting (Hurry) can go ahead now.
    void Ready();
    // Readiness went a step further.
    void Progressed();

private:
    void Load();
    void StartEngine();
    bool CanBuildWindow() const;
    void BuildWindow();
    void Update();
    State Derive() const;

    State state_ = State::Idle;
    bool engineStarted_ = false;
    bool hurry_ = false;
    bool buildWithoutPage_ = false;
    QTimer spareWait_;
};

}  // namespace lumiqo
