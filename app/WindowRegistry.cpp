#include "app/WindowRegistry.h"

#include "app/Failure.h"
#include "app/Handover.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <utility>

namespace lumiqo {

FormState FormSlot::State() const
{
    if (IsLoaded())
        return FormState::Loaded;
    if (IsPrepared())
        return FormState::Prepared;
    return created_ ? FormState::Created : FormState::Absent;
}

bool FormSlot::IsPreparedAndRendered() const
{
    return prepared_ && !prepared_->IsRenderingOffScreen() &&
           !WindowRegistry::Instance().keeper_.IsResetting(prepared_);
}

Form* FormSlot::Load()
{
    if (window_)
        return window_;
    if (prepared_) {
        window_ = prepared_;
        prepared_.clear();
        window_->EndRenderOffScreen();
        window_->ReattachHandlers();
    } else {
        if (!factory_)
            RaiseFailure(kCannotCreateWindow, QStringLiteral("无法创建窗口"));
        window_ = factory_();
    }
    emit WindowRegistry::Instance().WindowTaken(window_->Class());
    window_->Form_Load();
    return window_;
}

void FormSlot::Prepare()
{
    if (window_ || prepared_ || !factory_)
        return;
    Form* window = factory_();
    WindowRegistry& registry = WindowRegistry::Instance();
    QObject::connect(
        window, &Form::Ready, &registry, [&registry, window] { registry.PreparedReady(window); },
        Qt::SingleShotConnection);
    registry.HoldPrepared(*this, window);
    window->RenderOffScreen();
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
        WindowRegistry& registry = WindowRegistry::Instance();
        // Where a window reaches the screen only with its first frame, the
        // one Form_Unload showed in this one's place (the main window after
        // a choice) would leave nothing of Lumiqo's on screen until then:
        // this one goes only once it has come.
        Form* coming = ShowsBeforeHiding() ? registry.ShownNotYetExposed(window) : nullptr;
        if (coming)
            registry.HideOnceExposed(window, coming);
        else
            window->hide();
        registry.keeper_.Retire(window, !coming);
        if (!prepared_)
            emit WindowRegistry::Instance().WindowGone(window->Class());
    }
    if (!WindowRegistry::AnyLoaded())
        emit WindowRegistry::Instance().AllUnloaded();
}

WindowRegistry::WindowRegistry()
    : keeper_([this] { return InModalLoop(); },
              [this](const Form* window) {
                  const FormSlot& slot = SlotOf(window);
                  return !slot.window_ && !slot.prepared_;
              })
{
    connect(&keeper_, &WindowKeeper::Kept, this, [this](Form* window) { HoldPrepared(SlotOf(window), window); });
    connect(&keeper_, &WindowKeeper::Reset, this, &WindowRegistry::PreparedReady);
    connect(&keeper_, &WindowKeeper::GivenUp, this, &WindowRegistry::GiveUp);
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
        for (QPointer<Form>* held : {&slot.window_, &slot.prepared_}) {
            if (Form* window = *held) {
                held->clear();
                window->DetachHandlers();
                delete window;
            }
        }
    }
    // Windows unloaded earlier and waiting to be freed.
    Instance().keeper_.DestroyWaiting();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowRegistry::HoldPrepared(FormSlot& slot, Form* window)
{
    slot.prepared_ = window;
    slot.held_ = window;
    // Destroyed while it waits (by someone else: GiveUp tells itself),
    // whoever waits for it learns that it went.
    connect(window, &QObject::destroyed, this, &WindowRegistry::HeldDestroyed, Qt::UniqueConnection);
    emit WindowPrepared(window->Class());
}

void WindowRegistry::HeldDestroyed(QObject* window)
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        FormSlot& slot = slots_[i];
        if (slot.held_ != window)
            continue;
        slot.held_ = nullptr;
        // A widget tells of its end before its guards are cleared, and it is
        // no Form any longer: the guards are only asked whether they are set.
        // A prepared window set now is this one, the last held.
        slot.prepared_.clear();
        if (slot.window_.isNull())
            emit WindowGone(static_cast<FormClass>(i));
    }
}

void WindowRegistry::PreparedReady(Form* window)
{
    // Taken by a load meanwhile, it is in use: nothing waits for it.
    if (SlotOf(window).prepared_ == window)
        emit WindowReady(window->Class());
}

void WindowRegistry::GiveUp(Form* window)
{
    FormSlot& slot = SlotOf(window);
    // Taken by a load meanwhile, it is in use: its next page is on its way.
    if (slot.prepared_ != window)
        return;
    slot.prepared_.clear();
    window->deleteLater();
    emit WindowGone(window->Class());
}

Form* WindowRegistry::ShownNotYetExposed(const Form* except) const
{
    for (const FormSlot& slot : slots_) {
        Form* window = slot.window_;
        if (window && window != except && window->isVisible() && !window->isMinimized() && window->windowHandle() &&
            !window->windowHandle()->isExposed())
            return window;
    }
    return nullptr;
}

void WindowRegistry::HideOnceExposed(Form* unloaded, Form* coming)
{
    // Bound to the unloaded window: destroyed first, nothing is left to hide.
    OnceExposed(coming, unloaded, [this, unloaded] {
        // Loaded again meanwhile, it is in use: its instance shows or hides it.
        const FormSlot& slot = SlotOf(unloaded);
        if (slot.window_ == unloaded || slot.prepared_ == unloaded)
            return;
        unloaded->hide();
        keeper_.Hidden(unloaded);
    });
}

void WindowRegistry::LeaveModalLoop()
{
    if (--modalLoops_ > 0)
        return;
    QMetaObject::invokeMethod(this, &WindowRegistry::ModalLoopsEnded, Qt::QueuedConnection);
    // Those whose teardown came while a loop ran.
    keeper_.ModalLoopsEnded();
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
