#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

namespace lumiqo {

class Form;

// What happens to a window once it has unloaded: it waits, hidden, for
// kTeardownDelayMs (the handler that unloaded it may be running inside one of
// its own signals, and a browser view takes long to tear down, so not before
// the window shown in its place is on the screen) and past any nested modal
// loop; then it is kept for its next load when it can be reset to what a new
// one shows (Form::Recycle), its native window, view and page not made
// again, or else destroyed. A reset gets resetDeadlineMs: one that never ends
// (a page whose script keeps its renderer busy never lets the blank page in)
// would hold the next search for ever, so the window is given up instead.
class WindowKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int kTeardownDelayMs = 100;
    static constexpr int kResetDeadlineMs = 5000;

    // `inModalLoop` tells whether a nested modal loop runs now; `wanted`
    // whether the window's shared instance would take it back (it holds no
    // other window).
    WindowKeeper(std::function<bool()> inModalLoop, std::function<bool(const Form*)> wanted,
                 int resetDeadlineMs = kResetDeadlineMs);

    // Takes an unloaded window to keep or destroy. One still on screen
    // (`hidden` false: its hide waits for the window shown in its place,
    // app/Handover.h) waits until Hidden tells that it is hidden.
    void Retire(Form* window, bool hidden = true);
    // A retired window still on screen has been hidden: its delay begins.
    void Hidden(Form* window);
    // The last nested modal loop has returned: those that waited for it are
    // asked again, each once its own delay has passed.
    void ModalLoopsEnded();
    // Whether a kept window's reset is still under way.
    bool IsResetting(const Form* window) const;
    // At the end of the run: destroys the windows still waiting.
    void DestroyWaiting();

signals:
    // The window is kept, and its reset has begun.
    void Kept(lumiqo::Form* window);
    // Its reset is done: it shows what a new window shows.
    void Reset(lumiqo::Form* window);
    // Its reset failed, or did not end in time; the window is given up, for
    // its instance to destroy unless it is in use again.
    void GivenUp(lumiqo::Form* window);

private:
    void TearDown(Form* window);
    void ResetEnded(Form* window, bool reset);

    std::function<bool()> inModalLoop_;
    std::function<bool(const Form*)> wanted_;
    int resetDeadlineMs_;
    // Unloaded windows waiting to be torn down;
    QList<QPointer<Form>> retiring_;
    // those of them still on screen, not yet hidden.
    QList<QPointer<Form>> shown_;
    // Kept windows whose reset has not ended, each with its deadline.
    struct Resetting {
        QPointer<Form> window;
        QTimer* deadline;  // the window's child
    };
    QList<Resetting> resetting_;
};

}  // namespace lumiqo
