#include "app/Form.h"

#include "app/WindowRegistry.h"
#include "platform/display/HiddenFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace lumiqo {
namespace {

// Takes the close box's request (the window system's close) before Qt does:
// Qt would destroy the native window once the close is accepted, and a window
// kept for its next load would have to make it, and its first frame, again.
// The window's own close handler answers, and an accepted close hides it.
class CloseWithoutDestroying : public QObject {
public:
    explicit CloseWithoutDestroying(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || watched != window_->windowHandle())
            return false;
        QCloseEvent close;
        QCoreApplication::sendEvent(window_, &close);
        if (close.isAccepted())
            window_->hide();
        event->setAccepted(close.isAccepted());
        return true;
    }

private:
    QWidget* window_;
};

}  // namespace

QPoint PlacedInside(const QRect& frame, const QRect& available)
{
    // The far edge first, then the near one: a window too big for the area
    // keeps its title bar and close box on screen.
    const int x = std::max(std::min(frame.x(), available.right() - frame.width() + 1), available.left());
    const int y = std::max(std::min(frame.y(), available.bottom() - frame.height() + 1), available.top());
    return {x, y};
}

Form::Form(FormClass formClass)
    : QWidget(nullptr), formClass_(formClass), windowCloseFilter_(new CloseWithoutDestroying(this))
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/pictures/icon16.png"));
    icon.addFile(QStringLiteral(":/pictures/icon.png"));
    setWindowIcon(icon);
}

void Form::DetachHandlers()
{
    unloaded_ = true;
    const QList<QObject*> controls = findChildren<QObject*>();
    for (QObject* control : controls)
        QObject::disconnect(control, nullptr, this, nullptr);
}

void Form::ReattachHandlers()
{
    if (!unloaded_)
        return;
    unloaded_ = false;
    AttachHandlers();
}

void Form::RenderOffScreen()
{
    renderingOffScreen_ = true;
    setAttribute(Qt::WA_DontShowOnScreen);
    show();
    // Painted now: Qt asks for a window's paint at low priority, after the
    // call queued below, which hides the window first. A window never painted
    // pays for its fonts and its first full paint at the search itself.
    repaint();
    // What the browser views queue on showing comes before this.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!renderingOffScreen_)
                return;
            ComposeHidden();
            EndRenderOffScreen();
            emit Ready();
        },
        Qt::QueuedConnection);
}

void Form::ComposeHidden()
{
    // Its first frame composed now, into the native window that stays
    // unmapped: a window not meant for the screen is painted but never
    // composed, and its first show would make the compositing resources then.
    QWindow* window = windowHandle();
    if (!window || !display::AllowComposingHidden(window))
        return;
    setAttribute(Qt::WA_DontShowOnScreen, false);
    repaint();
    setAttribute(Qt::WA_DontShowOnScreen);
}

void Form::EndRenderOffScreen()
{
    if (!renderingOffScreen_)
        return;
    renderingOffScreen_ = false;
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

void Form::PressButtonsOnEnter()
{
    // Outside a dialog a push button answers Enter only when it is an
    // automatic default button; no button here is the window's default.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

void Form::CloseOnEscape()
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void Form::showEvent(QShowEvent* event)
{
    // The layouts place windows for a screen of their time at scale 1; at a
    // larger scale or on a smaller screen that place may lie off screen.
    if (!event->spontaneous()) {
        const QRect frame = frameGeometry();
        QScreen* where = QGuiApplication::screenAt(frame.center());
        if (!where)
            where = screen();
        if (where) {
            const QPoint inside = PlacedInside(frame, where->availableGeometry());
            if (inside != frame.topLeft())
                move(inside);
        }
    }
    QWidget::showEvent(event);
}

bool Form::event(QEvent* event)
{
    // The native window is made: its close requests come here first.
    if (event->type() == QEvent::WinIdChange && windowHandle())
        windowHandle()->installEventFilter(windowCloseFilter_);
    return QWidget::event(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The registry hides and destroys the window. The close is accepted, so
    // that an application asked to quit does not see a window refusing it.
    // A window already unloaded, still on screen only until the one shown in
    // its place is, just leaves sooner: its instance may hold another window
    // by then, which is not this close's to unload.
    FormSlot& slot = WindowRegistry::Reach(formClass_);
    if (slot.Holds(this))
        slot.Unload();
    event->accept();
}

}  // namespace lumiqo
