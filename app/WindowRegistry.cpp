#include "app/WindowRegistry.h"

#include "app/Failure.h"

#include <QCoreApplication>
#include <QEvent>

namespace lumiqo {

FormState FormSlot::State() const
{
    if (IsLoaded())
        return FormState::Loaded;
    return created_ ? FormState::Created : FormState::Absent;
}

Form* FormSlot::Load()
{
    if (window_)
        return window_;
    if (!factory_)
        RaiseFailure(kCannotCreateWindow, QStringLiteral("无法创建窗口"));
    window_ = factory_();
    window_->Form_Load();
    return window_;
}

void FormSlot::Show()
{
    Form* window = Load();
    window->show();
    window->raise();
    window->activateWindow();
}

void FormSlot::Hide()
{
    if (window_)
        window_->hide();
}

void FormSlot::Unload()
{
    if (!window_ || unloading_)
        return;
    unloading_ = true;
    QPointer<Form> window = window_;
    window->Form_Unload();
    window_.clear();
    unloading_ = false;
    if (window) {
        window->DetachHandlers();
        window->hide();
        // Later, not now: the handler that unloads may be running inside one
        // of this window's own signals.
        window->deleteLater();
    }
    if (!WindowRegistry::AnyLoaded())
        emit WindowRegistry::Instance().AllUnloaded();
}

WindowRegistry& WindowRegistry::Instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::SetFactory(FormClass formClass, FormSlot::Factory factory)
{
    Instance().slots_[static_cast<std::size_t>(formClass)].factory_ = std::move(factory);
}

FormSlot& WindowRegistry::Reach(FormClass formClass)
{
    FormSlot& slot = Instance().slots_[static_cast<std::size_t>(formClass)];
    slot.created_ = true;
    return slot;
}

const FormSlot& WindowRegistry::Peek(FormClass formClass)
{
    return Instance().slots_[static_cast<std::size_t>(formClass)];
}

void WindowRegistry::DestroyAll()
{
    for (FormSlot& slot : Instance().slots_) {
        if (Form* window = slot.window_) {
            slot.window_.clear();
            window->DetachHandlers();
            delete window;
        }
    }
    // Windows unloaded earlier and waiting to be freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WindowRegistry::AnyLoaded()
{
    for (const FormSlot& slot : Instance().slots_) {
        if (slot.IsLoaded())
            return true;
    }
    return false;
}

}  // namespace lumiqo
