#pragma once

#include "app/Form.h"
#include "app/WindowKeeper.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace lumiqo {

// Where a shared window instance stands: absent until first reached; created
// (reached, no window); prepared (a window built ahead of its load, or kept
// from its last one, hidden and not loaded); loaded (window and controls
// built, visible or hidden).
enum class FormState { Absent, Created, Prepared, Loaded };

// One shared window instance and its lifecycle.
class FormSlot {
public:
    using Factory = std::function<Form*()>;

    FormState State() const;
    bool IsLoaded() const { return !window_.isNull(); }
    // Whether `window` is the loaded window of this instance.
    bool Holds(const Form* window) const { return window && window_ == window; }

    // The window, loaded first if need be: built hidden (or taken as
    // prepared), then its Form_Load runs.
    Form* Load();
    // Builds the window ahead of need, hidden and not loaded, for the next
    // load to take: its Form_Load runs only then. It renders once off-screen
    // first (Form::RenderOffScreen). Does nothing while the window is loaded
    // or one is prepared.
    void Prepare();
    bool IsPrepared() const { return !prepared_.isNull(); }
    // Prepared and done getting ready (rendered off-screen, or reset when it
    // was kept from its last load): showing it maps it at once.
    bool IsPreparedAndRendered() const;
    // The window built ahead of need, or nullptr.
    Form* PreparedWindow() const { return prepared_; }
    // Loads if need be, makes the window visible and brings it to the front.
    void Show();
    // Makes a loaded window invisible; it keeps its controls and their contents.
    void Hide();
    // Runs Form_Unload, destroys the window and returns to the created state.
    // Where a window reaches the screen only with its first frame
    // (ShowsBeforeHiding) and Form_Unload showed another in its place, the
    // unloaded window is hidden only once that one is on screen (at most two
    // seconds later), and before it is kept or destroyed.
    // A window that can be reset to what a new one shows (Form::Recycle) is
    // kept instead, hidden, as the prepared window of the next load
    // (app/WindowKeeper.h).
    void Unload();

private:
    friend class WindowRegistry;

    Factory factory_;
    QPointer<Form> window_;
    QPointer<Form> prepared_;
    // The window last held as prepared, to tell when it is destroyed.
    const QObject* held_ = nullptr;
    bool created_ = false;
    bool unloading_ = false;
};

// The six shared instances, reachable by class from every handler.
class WindowRegistry : public QObject {
    Q_OBJECT

public:
    // How long an unloaded window waits, hidden, before it is torn down.
    static constexpr int kTeardownDelayMs = WindowKeeper::kTeardownDelayMs;

    static WindowRegistry& Instance();

    // Called once at start-up by whoever knows how to build each window.
    static void SetFactory(FormClass formClass, FormSlot::Factory factory);
    // Reaches an instance as a handler does: an absent one becomes created.
    static FormSlot& Reach(FormClass formClass);
    // Looks at an instance without reaching it: nothing changes.
    static const FormSlot& Peek(FormClass formClass);
    static bool AnyLoaded();
    // At the end of the run: destroys every window without running handlers,
    // while the application and the components it serves still exist.
    static void DestroyAll();

    // Whether a nested modal loop runs now (app/ModalScope.h).
    static bool InModalLoopNow() { return Instance().InModalLoop(); }

signals:
    // No window is loaded any longer: the application should end.
    void AllUnloaded();
    // The last nested modal loop has returned; raised from the event loop.
    void ModalLoopsEnded();
    // Where an instance's window stands, for whoever gets the next one
    // ready: one was built ahead, or kept from its last load, and is getting
    // ready (prepared);
    void WindowPrepared(lumiqo::FormClass formClass);
    // the prepared window is done getting ready (rendered, or reset);
    void WindowReady(lumiqo::FormClass formClass);
    // a load took the prepared window, or built its own;
    void WindowTaken(lumiqo::FormClass formClass);
    // none is loaded or prepared any longer (unloaded, not kept after all,
    // or destroyed).
    void WindowGone(lumiqo::FormClass formClass);

private:
    friend class FormSlot;
    friend class ModalScope;
    WindowRegistry();

    void EnterModalLoop() { ++modalLoops_; }
    void LeaveModalLoop();
    bool InModalLoop() const { return modalLoops_ > 0; }
    FormSlot& SlotOf(const Form* window) { return slots_[static_cast<std::size_t>(window->Class())]; }
    // Holds `window` as the slot's prepared window, and tells of it.
    void HoldPrepared(FormSlot& slot, Form* window);
    // The slot's prepared window is done getting ready; or goes.
    void PreparedReady(Form* window);
    void GiveUp(Form* window);
    void HeldDestroyed(QObject* window);
    // A loaded window other than `except` that was shown and has not reached
    // the screen yet, or nullptr.
    Form* ShownNotYetExposed(const Form* except) const;
    // Hides the unloaded window, still on screen, once `coming` is.
    void HideOnceExposed(Form* unloaded, Form* coming);

    std::array<FormSlot, kFormClassCount> slots_;
    WindowKeeper keeper_;
    int modalLoops_ = 0;
};

// Typed access to a shared instance, as the handlers use it. Reaching it
// creates it; `forms::Form1()->Text2` touches a control, and so loads the
// window (running its Form_Load) when it is merely created.
template <class T>
class SharedForm {
public:
    explicit SharedForm(FormSlot& slot) : slot_(slot) {}

    T* operator->() const { return static_cast<T*>(slot_.Load()); }
    T& operator*() const { return *operator->(); }

    void Show() const { slot_.Show(); }
    void Prepare() const { slot_.Prepare(); }
    bool IsPrepared() const { return slot_.IsPrepared(); }
    bool IsPreparedAndRendered() const { return slot_.IsPreparedAndRendered(); }
    void Hide() const { slot_.Hide(); }
    void Unload() const { slot_.Unload(); }
    bool IsLoaded() const { return slot_.IsLoaded(); }
    FormState State() const { return slot_.State(); }

private:
    FormSlot& slot_;
};

}  // namespace lumiqo
