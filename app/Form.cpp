#include "app/Form.h"

#include "app/WindowRegistry.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPushButton>
#include <QShortcut>

namespace lumiqo {

Form::Form(FormClass formClass) : QWidget(nullptr), formClass_(formClass)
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

void Form::RenderOffScreen()
{
    renderingOffScreen_ = true;
    setAttribute(Qt::WA_DontShowOnScreen);
    show();
    // The window and its views paint from the event loop, in the events that
    // showing has queued; this comes after them.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!renderingOffScreen_)
                return;
            EndRenderOffScreen();
            emit RenderedOffScreen();
        },
        Qt::QueuedConnection);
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

void Form::closeEvent(QCloseEvent* event)
{
    // The registry hides and destroys the window. The close is accepted, so
    // that an application asked to quit does not see a window refusing it.
    WindowRegistry::Reach(formClass_).Unload();
    event->accept();
}

}  // namespace lumiqo
