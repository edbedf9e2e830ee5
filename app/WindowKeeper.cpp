#include "app/WindowKeeper.h"

#include "app/Form.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace lumiqo {

WindowKeeper::WindowKeeper(std::function<bool()> inModalLoop, std::function<bool(const Form*)> wanted,
                           int resetDeadlineMs)
    : inModalLoop_(std::move(inModalLoop)), wanted_(std::move(wanted)), resetDeadlineMs_(resetDeadlineMs)
{
}

void WindowKeeper::Retire(Form* window, bool hidden)
{
    retiring_.removeIf([](const QPointer<Form>& gone) { return gone.isNull(); });
    retiring_.append(window);
    shown_.removeIf([](const QPointer<Form>& gone) { return gone.isNull(); });
    if (!hidden) {
        shown_.append(window);
        return;
    }
    QTimer::singleShot(kTeardownDelayMs, window, [this, window] { TearDown(window); });
}

void WindowKeeper::Hidden(Form* window)
{
    if (!shown_.removeAll(window) || !retiring_.contains(window))
        return;
    QTimer::singleShot(kTeardownDelayMs, window, [this, window] { TearDown(window); });
}

void WindowKeeper::ModalLoopsEnded()
{
    // A window's own delay has not always passed yet; its timer tears it
    // down then.
    for (const QPointer<Form>& window : std::as_const(retiring_)) {
        if (window)
            QTimer::singleShot(kTeardownDelayMs, window, [this, w = window.data()] { TearDown(w); });
    }
}

bool WindowKeeper::IsResetting(const Form* window) const
{
    return window && std::any_of(resetting_.begin(), resetting_.end(),
                                 [window](const Resetting& kept) { return kept.window == window; });
}

void WindowKeeper::DestroyWaiting()
{
    shown_.clear();
    for (const QPointer<Form>& window : std::exchange(retiring_, {}))
        delete window.data();
}

void WindowKeeper::TearDown(Form* window)
{
    // A modal loop running now may have been entered from this window's own
    // handlers, or show a box over it: the window waits for the loop to end.
    if (inModalLoop_())
        return;
    // Asked again, by its own timer and by the end of each modal loop, once
    // it has already been torn down: kept, it must stay kept.
    if (!retiring_.contains(window))
        return;
    // Still on screen: reset or destroyed, it would show a blank page or
    // leave nothing there before the window shown in its place; Hidden asks
    // again.
    if (shown_.contains(window))
        return;
    retiring_.removeAll(window);
    if (!wanted_(window) || !window->Recycle()) {
        window->deleteLater();
        return;
    }
    auto* deadline = new QTimer(window);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, window] { ResetEnded(window, false); });
    deadline->start(resetDeadlineMs_);
    resetting_.removeIf([](const Resetting& kept) { return kept.window.isNull(); });
    resetting_.append({window, deadline});
    connect(
        window, &Form::RecycleEnded, this, [this, window](bool reset) { ResetEnded(window, reset); },
        Qt::SingleShotConnection);
    emit Kept(window);
}

void WindowKeeper::ResetEnded(Form* window, bool reset)
{
    const auto kept = std::find_if(resetting_.begin(), resetting_.end(),
                                   [window](const Resetting& entry) { return entry.window == window; });
    // Ended once already: by its deadline, or by the reset itself.
    if (kept == resetting_.end())
        return;
    delete kept->deadline;
    resetting_.erase(kept);
    disconnect(window, &Form::RecycleEnded, this, nullptr);
    if (reset)
        emit Reset(window);
    else
        emit GivenUp(window);
}

}  // namespace lumiqo
