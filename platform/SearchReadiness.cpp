#include "platform/SearchReadiness.h"

#include "app/WindowRegistry.h"
#include "platform/BrowserEngine.h"

Q_LOGGING_CATEGORY(lcReadiness, "lumiqo.readiness",
                   qEnvironmentVariableIsSet("LUMIQO_DEBUG") ? QtDebugMsg : QtWarningMsg)

namespace lumiqo {

SearchReadiness::SearchReadiness(QObject* parent) : QObject(parent)
{
    spareWait_.setSingleShot(true);
    connect(&spareWait_, &QTimer::timeout, this, [this] {
        qCDebug(lcReadiness) << "no spare page in time: the window is built without one";
        buildWithoutPage_ = true;
        Update();
    });
    OnBrowserEngineProgress(this, [this] { Update(); });
    // A window built ahead, or kept from the last search, is done getting
    // ready; or one has just been kept and starts its reset.
    connect(&WindowRegistry::Instance(), &WindowRegistry::WindowPrepared, this, &SearchReadiness::Update);
    state_ = Derive();
}

bool SearchReadiness::IsReady() const
{
    const State now = Derive();
    return now == State::Ready || now == State::Failed;
}

SearchIntent::Steps SearchReadiness::IntentSteps()
{
    return {[this] { Load(); }, [this] { StartEngine(); }, [this] { return CanBuildWindow(); },
            [this] { BuildWindow(); }};
}

void SearchReadiness::Hurry()
{
    qCDebug(lcReadiness) << "a search waits in" << Derive();
    hurry_ = true;
    if (!spareWait_.isActive() && !buildWithoutPage_)
        spareWait_.start(kSparePageWaitMs);
    Update();
}

void SearchReadiness::Calm()
{
    hurry_ = false;
    spareWait_.stop();
}

void SearchReadiness::Load()
{
    if (state_ == State::Idle) {
        LoadBrowserEngine();
        Update();
    }
}

void SearchReadiness::StartEngine()
{
    Load();
    if (state_ != State::Loaded)
        return;
    qCDebug(lcReadiness) << "starting the engine";
    StartBrowserEngine();
    engineStarted_ = true;
    Update();
}

bool SearchReadiness::CanBuildWindow() const
{
    return state_ == State::PageReady || (buildWithoutPage_ && state_ == State::PageComing);
}

void SearchReadiness::BuildWindow()
{
    if (!CanBuildWindow())
        return;
    qCDebug(lcReadiness) << "building the next selection window";
    WindowRegistry::Reach(FormClass::Form2).Prepare();
    Update();
}

SearchReadiness::State SearchReadiness::Derive() const
{
    const FormSlot& next = WindowRegistry::Peek(FormClass::Form2);
    // A selection window already open is shown again at once.
    if (next.IsLoaded() || next.IsPreparedAndRendered())
        return State::Ready;
    if (next.IsPrepared())
        return State::Rendering;
    if (BrowserEngineFailed())
        return State::Failed;
    if (!BrowserEngineLoaded())
        return BrowserEngineLoading() ? State::Loading : State::Idle;
    if (SparePageWaits())
        return State::PageReady;
    return engineStarted_ ? State::PageComing : State::Loaded;
}

void SearchReadiness::Update()
{
    const State now = Derive();
    if (now != state_) {
        qCDebug(lcReadiness) << state_ << "->" << now;
        state_ = now;
        // The next spare page is on its way with the window that took the
        // last one: give it its time again.
        if (state_ == State::Ready)
            buildWithoutPage_ = false;
        emit Progressed();
    }
    if (!hurry_)
        return;
    if (state_ == State::Ready || state_ == State::Failed) {
        Calm();
        emit Ready();
        return;
    }
    // Waiting for nobody's pause: each step as soon as the last allows.
    if (state_ == State::Idle)
        Load();
    else if (state_ == State::Loaded)
        StartEngine();
    else if (CanBuildWindow())
        BuildWindow();
}

}  // namespace lumiqo
