#include "app/WindowRegistry.h"

#include "app/Failure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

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
    window_->Form_Load();
    return window_;
}

void FormSlot::Prepare()
{
    if (window_ || prepared_ || !factory_)
        return;
    WindowRegistry::Instance().KeepPrepared(*this, factory_());
    prepared_->RenderOffScreen();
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
        // of this window's own signals. And not before the window shown in
        // its place is on the screen: a browser view takes long to tear down.
        QList<QPointer<Form>>& retiring = WindowRegistry::Instance().retiring_;
        retiring.removeIf([](const QPointer<Form>& gone) { return gone.isNull(); });
        retiring.append(window);
        QTimer::singleShot(WindowRegistry::kTeardownDelayMs, window,
                           [window] { WindowRegistry::Instance().TearDown(window); });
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
        for (QPointer<Form>* held : {&slot.window_, &slot.prepared_}) {
            if (Form* window = *held) {
                held->clear();
                window->DetachHandlers();
                delete window;
            }
        }
    }
    // Windows unloaded earlier and waiting to be freed.
    for (const QPointer<Form>& window : std::exchange(Instance().retiring_, {}))
        delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowRegistry::TearDown(Form* window)
{
    // A modal loop running now may have been entered from this window's own
    // handlers, or show a box over it: the window waits for the loop to end.
    if (InModalLoop())
        return;
    // Asked again, by its own timer and by the end of each modal loop, once
    // it has already been torn down: kept, it must stay kept.
    if (!retiring_.contains(window))
        return;
    retiring_.removeAll(window);
    FormSlot& slot = slots_[static_cast<std::size_t>(window->Class())];
    // Kept for the next load when it can be reset to what a new one shows:
    // its native window, view and page need not be made again.
    if (!slot.window_ && !slot.prepared_ && window->BeginRecycle()) {
        KeepPrepared(slot, window);
        return;
    }
    window->deleteLater();
}

void WindowRegistry::KeepPrepared(FormSlot& slot, Form* window)
{
    slot.prepared_ = window;
    connect(
        window, &Form::Ready, this, [this, window] { emit WindowPrepared(window->Class()); }, Qt::SingleShotConnection);
    connect(
        window, &Form::NotRecycled, this,
        [this, &slot, window] {
            // Taken by a load meanwhile, it is in use: its next page is on its way.
            if (slot.prepared_ != window)
                return;
            slot.prepared_.clear();
            window->deleteLater();
            emit WindowPrepared(window->Class());
        },
        Qt::SingleShotConnection);
    // Those waiting for a window learn that one is on its way.
    QMetaObject::invokeMethod(
        this, [this, formClass = window->Class()] { emit WindowPrepared(formClass); }, Qt::QueuedConnection);
}

void WindowRegistry::LeaveModalLoop()
{
    if (--modalLoops_ > 0)
        return;
    QMetaObject::invokeMethod(this, &WindowRegistry::ModalLoopsEnded, Qt::QueuedConnection);
    // Those whose teardown came while a loop ran. A window's own delay has
    // not always passed yet; its timer tears it down then.
    for (const QPointer<Form>& window : retiring_) {
        if (window)
            QTimer::singleShot(kTeardownDelayMs, window, [w = window.data()] { Instance().TearDown(w); });
    }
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
