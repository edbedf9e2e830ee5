#include "ui/controls/Pressable.h"

#include "ui/controls/ClickableLabel.h"
#include "ui/controls/Picture.h"

namespace lumiqo {

PressableAccessible::PressableAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::Button) {}

bool PressableAccessible::Pressable() const
{
    if (auto* picture = qobject_cast<Picture*>(object()))
        return picture->IsPressable();
    return true;
}

QAccessible::Role PressableAccessible::role() const { return Pressable() ? QAccessible::Button : QAccessible::Graphic; }

QString PressableAccessible::text(QAccessible::Text kind) const
{
    const QString text = QAccessibleWidget::text(kind);
    // A line that answers a click is named by what it says.
    if (kind == QAccessible::Name && text.isEmpty()) {
        if (auto* label = qobject_cast<QLabel*>(object()))
            return label->text();
    }
    return text;
}

QStringList PressableAccessible::actionNames() const
{
    return Pressable() ? QStringList{pressAction()} : QStringList{};
}

void PressableAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction() || !Pressable())
        return;
    // As a click raises it, from the event loop.
    QMetaObject::invokeMethod(object(), "Clicked", Qt::QueuedConnection);
}

QStringList PressableAccessible::keyBindingsForAction(const QString&) const { return {}; }

void InstallControlAccessibility()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        if (qobject_cast<Picture*>(object) || qobject_cast<ClickableLabel*>(object))
            return new PressableAccessible(static_cast<QWidget*>(object));
        return nullptr;
    });
}

}  // namespace lumiqo
