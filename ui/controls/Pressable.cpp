#include "ui/controls/Pressable.h"

#include "app/Form.h"
#include "ui/controls/ClickableLabel.h"
#include "ui/controls/Picture.h"

#include <QShortcut>

#include <utility>

namespace lumiqo {
namespace {

constexpr char kKeyProperty[] = "lumiqoKey";

}  // namespace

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
    // "SetFocus" too, where the window lets the control take the focus.
    QStringList names = QAccessibleWidget::actionNames();
    if (Pressable())
        names.prepend(pressAction());
    return names;
}

void PressableAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!Pressable())
        return;
    // As a click raises it, from the event loop.
    QMetaObject::invokeMethod(object(), "Clicked", Qt::QueuedConnection);
}

QStringList PressableAccessible::keyBindingsForAction(const QString& actionName) const
{
    const auto key = object()->property(kKeyProperty).value<QKeySequence>();
    if (actionName != pressAction() || !Pressable() || key.isEmpty())
        return {};
    return {key.toString(QKeySequence::PortableText)};
}

void detail::GiveKey(QWidget* control, const QKeySequence& key, std::function<void()> press)
{
    control->setProperty(kKeyProperty, key);
    // Not the control's own focus: pictures stay out of the Tab cycle.
    auto* shortcut = new QShortcut(key, control);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, control, std::move(press));
    control->setToolTip(
        QStringLiteral("%1（%2）")
            .arg(control->accessibleName().isEmpty() ? control->property("text").toString() : control->accessibleName(),
                 key.toString(QKeySequence::NativeText)));
}

void InstallControlAccessibility()
{
    // Qt joins the accessibility bus only if a screen reader was on when the
    // program started, and never looks again: a screen reader started later
    // found no Lumiqo. Joined always, Lumiqo is there whenever one starts.
    // With nobody listening, the bus carries no events (see README.md).
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
        // Asked for objects of every kind, some half built or half destroyed
        // (the engine's): only ours are looked at.
        if (!className.startsWith(QLatin1String("lumiqo::")))
            return nullptr;
        if (qobject_cast<Picture*>(object) || qobject_cast<ClickableLabel*>(object))
            return new PressableAccessible(static_cast<QWidget*>(object));
        // A screen reader reads a dialog's text as it opens, and only the
        // title of a frame: the help, tutorial and contact windows are pages
        // to be read, the main and selection windows are worked in.
        if (auto* form = qobject_cast<Form*>(object)) {
            const bool page = form->Class() != FormClass::Form1 && form->Class() != FormClass::Form2;
            return new QAccessibleWidget(form, page ? QAccessible::Dialog : QAccessible::Window);
        }
        return nullptr;
    });
}

}  // namespace lumiqo
