#pragma once

#include <QWidget>

#include <cstddef>

namespace lumiqo {

// Where a window of the given frame goes to lie wholly inside the available
// area: where it is when it fits; else moved in no farther than needed, and
// to the area's top-left edge along a side that is too long for it.
QPoint PlacedInside(const QRect& frame, const QRect& available);

// The six window classes; each has one shared instance in the WindowRegistry.
enum class FormClass { Form1, Form2, help, kongjian, QQ, weixin };
// weixin is the last class.
constexpr std::size_t kFormClassCount = static_cast<std::size_t>(FormClass::weixin) + 1;

// A window of fixed size: a title bar with the control menu and the close box,
// and neither a minimize nor a maximize box.
constexpr Qt::WindowFlags kFixedWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                              Qt::MSWindowsFixedSizeDialogHint;

// Base of every window: the load and unload handlers, and a close box that
// unloads the window through its shared instance.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(FormClass formClass);

    FormClass Class() const { return formClass_; }

    // Runs once the window and its controls are built, while still hidden.
    virtual void Form_Load() {}
    // Runs when the window unloads, before it and its controls go away.
    virtual void Form_Unload() {}

    // Cuts every connection from the controls to this window, so that nothing
    // a control still raises before it is destroyed can reach a handler.
    void DetachHandlers();
    bool IsUnloaded() const { return unloaded_; }
    // Connects the controls to their handlers again, for a window kept from
    // its last load (Recycle) and loaded anew.
    void ReattachHandlers();

    // Shows the window once without putting it on the screen, so that its
    // first real show finds its rendering set up (an embedded browser view's
    // OpenGL context and shaders, above all). The window paints from the
    // event loop, and is hidden again once it has (RenderedOffScreen), or at
    // once by EndRenderOffScreen when it is wanted before that.
    void RenderOffScreen();
    void EndRenderOffScreen();
    bool IsRenderingOffScreen() const { return renderingOffScreen_; }

signals:
    // Rendered off-screen.
    void Ready();
    // A reset begun by Recycle has ended, done or not.
    void RecycleEnded(bool reset);

protected:
    // Connects the controls to the handlers; a window that is kept from one
    // load to the next does it here, once built and again when reused.
    virtual void AttachHandlers() {}
    // An unloaded window kept, hidden, for its next load instead of being
    // destroyed (app/WindowKeeper.h) is reset here to exactly what a freshly
    // built one shows. Returns false when it cannot be (it is destroyed
    // then); a window that can be kept overrides it and calls RecycleDone,
    // or RecycleFailed, once the reset ends, from the event loop.
    virtual bool Recycle() { return false; }
    void RecycleDone() { emit RecycleEnded(true); }
    void RecycleFailed() { emit RecycleEnded(false); }

    // Keyboard habits a window may ask for: Enter, as Space, presses the
    // button that has the focus; Escape closes the window.
    void PressButtonsOnEnter();
    void CloseOnEscape();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Keeps the window inside its screen's available area whatever the scale.
    void showEvent(QShowEvent* event) override;

private:
    void ComposeHidden();

    FormClass formClass_;
    QObject* windowCloseFilter_;
    bool unloaded_ = false;
    bool renderingOffScreen_ = false;

    friend class WindowKeeper;
};

}  // namespace lumiqo
