// Getting the next search ready, moved by what the engine and the next window
// tell, on stand-ins for both: the steps run in their order, each on its
// event, and a window that goes before it is ready leaves nothing ready.
#include "platform/SearchIntent.h"
#include "platform/SearchReadiness.h"
#include "tests/support/GuiTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace lumiqo;
using State = SearchReadiness::State;

namespace {

// The engine's steps, counted; its events are raised by the test.
class EngineStandIn final : public BrowserEngine {
public:
    EngineStandIn() : BrowserEngine(nullptr) {}

    Stage Now() const override { return Stage::Idle; }
    void Load() override { ++loads; }
    void Start() override { ++starts; }
    bool SparePageWaits() const override { return false; }

    int loads = 0;
    int starts = 0;
};

// The next window: Prepare builds it, getting ready; the rest is told by the
// test.
class WindowStandIn final : public NextWindow {
public:
    Stage Now() const override { return Stage::None; }
    void Prepare() override
    {
        ++builds;
        emit GettingReady();
    }

    int builds = 0;
};

}  // namespace

class SearchReadinessTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window_;
    QLineEdit* box_ = nullptr;
    SearchIntent* intent_ = nullptr;
    EngineStandIn* engine_ = nullptr;
    WindowStandIn* next_ = nullptr;
    SearchReadiness* readiness_ = nullptr;

    // As far as a waiting spare page, with the user quiet or not.
    void ClimbToThePage(bool quiet)
    {
        emit intent_->Coming();
        QCOMPARE(readiness_->Current(), State::Loading);
        emit engine_->Loaded();
        QCOMPARE(readiness_->Current(), State::Loaded);
        if (quiet)
            emit intent_->Quiet();
        else
            readiness_->Hurry();
        QCOMPARE(engine_->starts, 1);
        QCOMPARE(readiness_->Current(), State::PageComing);
        emit engine_->SparePageReady();
    }

private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        box_ = new QLineEdit(window_.get());
        intent_ = new SearchIntent(box_, new QPushButton(window_.get()));
        engine_ = new EngineStandIn;
        next_ = new WindowStandIn;
        readiness_ = new SearchReadiness(engine_, next_, window_.get());
        readiness_->Follow(intent_);
    }

    void cleanup() { window_.reset(); }

    // Each step on its event, and the heavy ones only while the user is
    // quiet; a step taken wait for no timer.
    void quietStepsFollowEachEvent()
    {
        QCOMPARE(readiness_->Current(), State::Idle);
        ClimbToThePage(true);
        QCOMPARE(engine_->loads, 1);
        // The quiet user lets the window be built on the page, from the
        // event loop.
        QTRY_COMPARE(next_->builds, 1);
        QCOMPARE(readiness_->Current(), State::Rendering);
        QVERIFY(!readiness_->IsReady());
        emit next_->Ready();
        QCOMPARE(readiness_->Current(), State::Ready);
        QVERIFY(readiness_->IsReady());
        // Taken by a search, then unloaded and kept: reset, then ready again.
        emit next_->Taken();
        QCOMPARE(readiness_->Current(), State::Ready);
        emit next_->Gone();
        emit engine_->SparePageGone();
        QCOMPARE(readiness_->Current(), State::PageComing);
        emit next_->GettingReady();
        QCOMPARE(readiness_->Current(), State::Rendering);
        emit next_->Ready();
        QCOMPARE(readiness_->Current(), State::Ready);
        QCOMPARE(next_->builds, 1);
    }

    // Typing again: the engine's progress starts nothing heavy until the
    // next quiet moment.
    void busyUserHoldsTheHeavySteps()
    {
        emit intent_->Coming();
        emit intent_->Quiet();
        emit intent_->Busy();
        emit engine_->Loaded();
        QVERIFY(test::WaitPastTimersDueWithin(0));
        QCOMPARE(engine_->starts, 0);
        QCOMPARE(readiness_->Current(), State::Loaded);
        emit intent_->Quiet();
        QCOMPARE(engine_->starts, 1);
    }

    // A waiting search whose window is destroyed before it is ready is not
    // let go: it waits for the next page, builds again, and goes ahead only
    // once that window is ready.
    void windowDestroyedWhileRenderingLeavesTheSearchWaiting()
    {
        QSignalSpy ready(readiness_, &SearchReadiness::Ready);
        ClimbToThePage(false);
        QCOMPARE(next_->builds, 1);
        QCOMPARE(readiness_->Current(), State::Rendering);
        emit engine_->SparePageGone();  // the window took it
        emit next_->Gone();
        QCOMPARE(readiness_->Current(), State::PageComing);
        QVERIFY(!readiness_->IsReady());
        QCOMPARE(ready.count(), 0);
        emit engine_->SparePageReady();
        QCOMPARE(next_->builds, 2);
        QCOMPARE(ready.count(), 0);
        emit next_->Ready();
        QCOMPARE(ready.count(), 1);
        QVERIFY(readiness_->IsReady());
    }

    // The module that cannot be loaded lets a waiting search go ahead: its
    // window reports the failure.
    void failedLoadLetsTheSearchGoAhead()
    {
        QSignalSpy ready(readiness_, &SearchReadiness::Ready);
        readiness_->Hurry();
        QCOMPARE(engine_->loads, 1);
        emit engine_->LoadFailed();
        QCOMPARE(readiness_->Current(), State::Failed);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(next_->builds, 0);
    }
};

LUMIQO_GUI_TEST_MAIN(SearchReadinessTest)
#include "SearchReadinessTest.moc"
