#pragma once

#include <QAccessibleWidget>
#include <QKeySequence>

#include <functional>

namespace lumiqo {

// What assistive technology sees of a control that answers only to the
// mouse in the layouts (a picture that opens a window, the help window's
// tutorial line): a button, named by the window, whose "Press" action does
// what a click does. A picture that answers no click is a graphic.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget* control);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool Pressable() const;
};

namespace detail {
void GiveKey(QWidget* control, const QKeySequence& key, std::function<void()> press);
}  // namespace detail

// Gives a control that raises Clicked() a key of its own, live wherever its
// window has the focus, so that a command reached only by the mouse in the
// layouts is reached by the keyboard too. The key is named in the control's
// tooltip and to assistive technology as the key of its "Press" action. A
// control without a Clicked() signal (a QPushButton, say) does not compile.
template <class Control>
void GiveKey(Control* control, const QKeySequence& key)
{
    detail::GiveKey(control, key, [control] { emit control->Clicked(); });
}

// Makes Lumiqo's own controls known to assistive technology. Call once,
// before any window.
void InstallControlAccessibility();

}  // namespace lumiqo
