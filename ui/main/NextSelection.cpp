#include "ui/main/NextSelection.h"

#include "app/WindowRegistry.h"

namespace lumiqo {

NextSelection::NextSelection()
{
    const WindowRegistry* registry = &WindowRegistry::Instance();
    const auto tell = [this](void (NextWindow::*signal)()) {
        return [this, signal](FormClass formClass) {
            if (formClass == FormClass::Form2)
                emit(this->*signal)();
        };
    };
    connect(registry, &WindowRegistry::WindowPrepared, this, tell(&NextWindow::GettingReady));
    connect(registry, &WindowRegistry::WindowReady, this, tell(&NextWindow::Ready));
    connect(registry, &WindowRegistry::WindowTaken, this, tell(&NextWindow::Taken));
    connect(registry, &WindowRegistry::WindowGone, this, tell(&NextWindow::Gone));
}

NextWindow::Stage NextSelection::Now() const
{
    const FormSlot& next = WindowRegistry::Peek(FormClass::Form2);
    if (next.IsLoaded() || next.IsPreparedAndRendered())
        return Stage::Ready;
    return next.IsPrepared() ? Stage::GettingReady : Stage::None;
}

void NextSelection::Prepare() { WindowRegistry::Reach(FormClass::Form2).Prepare(); }

}  // namespace lumiqo
