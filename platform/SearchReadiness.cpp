#include "platform/SearchReadiness.h"

#include "platform/SearchIntent.h"

Q_LOGGING_CATEGORY(lcReadiness, "lumiqo.readiness",
                   qEnvironmentVariableIsSet("LUMIQO_DEBUG") ? QtDebugMsg : QtWarningMsg)

namespace lumiqo {

SearchReadiness::SearchReadiness(BrowserEngine* engine, NextWindow* next, QObject* parent)
    : QObject(parent),
      engine_(engine),
      next_(next),
      module_(engine->Now()),
      spareWaits_(engine->SparePageWaits()),
      window_(next->Now())
{
    engine_->setParent(this);
    next_->setParent(this);
    last_ = Current();
    spareWait_.setSingleShot(true);
    connect(&spareWait_, &QTimer::timeout, this, [this] {
        qCDebug(lcReadiness) << "no spare page in time: the window is built without one";
        buildWithoutPage_ = true;
        Update();
    });
    // Each step once the last has moved things on, from the event loop.
    quietStep_.setSingleShot(true);
    connect(&quietStep_, &QTimer::timeout, this, &SearchReadiness::QuietSteps);

    connect(engine_, &BrowserEngine::Loaded, this, [this] {
        module_ = BrowserEngine::Stage::Loaded;
        Update();
    });
    connect(engine_, &BrowserEngine::LoadFailed, this, [this] {
        module_ = BrowserEngine::Stage::Failed;
        Update();
    });
    connect(engine_, &BrowserEngine::SparePageReady, this, [this] {
        spareWaits_ = true;
        Update();
    });
    connect(engine_, &BrowserEngine::SparePageGone, this, [this] {
        spareWaits_ = false;
        Update();
    });
    for (auto [signal, stage] : {std::pair{&NextWindow::GettingReady, NextWindow::Stage::GettingReady},
                                 std::pair{&NextWindow::Ready, NextWindow::Stage::Ready},
                                 std::pair{&NextWindow::Taken, NextWindow::Stage::Ready},
                                 std::pair{&NextWindow::Gone, NextWindow::Stage::None}}) {
        connect(next_, signal, this, [this, stage] {
            window_ = stage;
            Update();
        });
    }
}

SearchReadiness::State SearchReadiness::Current() const
{
    // A selection window already open is shown again at once.
    if (window_ == NextWindow::Stage::Ready)
        return State::Ready;
    if (window_ == NextWindow::Stage::GettingReady)
        return State::Rendering;
    switch (module_) {
        case BrowserEngine::Stage::Idle:
            return State::Idle;
        case BrowserEngine::Stage::Loading:
            return State::Loading;
        case BrowserEngine::Stage::Failed:
            return State::Failed;
        case BrowserEngine::Stage::Loaded:
            break;
    }
    if (spareWaits_)
        return State::PageReady;
    return engineStarted_ ? State::PageComing : State::Loaded;
}

bool SearchReadiness::IsReady() const
{
    const State now = Current();
    return now == State::Ready || now == State::Failed;
}

void SearchReadiness::Follow(const SearchIntent* intent)
{
    connect(intent, &SearchIntent::Coming, this, &SearchReadiness::Load);
    connect(intent, &SearchIntent::Quiet, this, [this] {
        quiet_ = true;
        QuietSteps();
    });
    connect(intent, &SearchIntent::Busy, this, [this] {
        quiet_ = false;
        quietStep_.stop();
    });
}

void SearchReadiness::Hurry()
{
    qCDebug(lcReadiness) << "a search waits in" << Current();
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
    if (module_ != BrowserEngine::Stage::Idle)
        return;
    module_ = BrowserEngine::Stage::Loading;
    engine_->Load();
    Update();
}

void SearchReadiness::StartEngine()
{
    Load();
    if (Current() != State::Loaded)
        return;
    qCDebug(lcReadiness) << "starting the engine";
    engine_->Start();
    engineStarted_ = true;
    Update();
}

bool SearchReadiness::CanBuildWindow() const
{
    const State now = Current();
    return now == State::PageReady || (buildWithoutPage_ && now == State::PageComing);
}

void SearchReadiness::BuildWindow()
{
    if (!CanBuildWindow() || building_)
        return;
    qCDebug(lcReadiness) << "building the next selection window";
    // What building tells (the spare page taken, the window getting ready)
    // moves what is known; the steps wait for the build to return.
    building_ = true;
    next_->Prepare();
    building_ = false;
    Update();
}

void SearchReadiness::QuietSteps()
{
    if (!quiet_)
        return;
    StartEngine();
    if (CanBuildWindow())
        BuildWindow();
}

void SearchReadiness::Update()
{
    const State now = Current();
    if (now != last_) {
        qCDebug(lcReadiness) << last_ << "->" << now;
        last_ = now;
        // The next spare page is on its way with the window that took the
        // last one: give it its time again.
        if (now == State::Ready)
            buildWithoutPage_ = false;
        // The next step, while the user allows it.
        if (quiet_ && !quietStep_.isActive())
            quietStep_.start(0);
    }
    if (!hurry_ || building_)
        return;
    if (now == State::Ready || now == State::Failed) {
        Calm();
        emit Ready();
        return;
    }
    // Waiting for nobody's pause: each step as soon as the last allows.
    if (now == State::Idle)
        Load();
    else if (now == State::Loaded)
        StartEngine();
    else if (CanBuildWindow())
        BuildWindow();
}

}  // namespace lumiqo
