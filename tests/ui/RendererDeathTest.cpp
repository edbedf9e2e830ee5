// The browser engine's renderer processes die (a crash, the out-of-memory
// killer): killed here at each point of the road, they cost the user neither
// the program nor the name typed, and never leave a grey pane without a way on.
#include "app/SharedState.h"
#include "platform/WebBrowser.h"
#include "platform/browser/ServicePage.h"
#include "platform/browser/SparePage.h"
#include "platform/browser/WebEngineBrowser.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>

using namespace lumiqo;
using namespace lumiqo::test;

namespace {

QWebEnginePage* PageOf(WebBrowser* pane) { return static_cast<WebEngineBrowser*>(pane)->View()->page(); }

// Kills the page's renderer as the system would, and waits until the engine
// has noticed.
bool KillRenderer(QWebEnginePage* page)
{
    const qint64 pid = page->renderProcessPid();
    if (pid <= 0)
        return false;
    QSignalSpy died(page, &QWebEnginePage::renderProcessTerminated);
    ::kill(pid_t(pid), SIGKILL);
    return died.wait(10000);
}

}  // namespace

class RendererDeathTest : public RoadTest {
    Q_OBJECT

private slots:
    void initTestCase() { StartAtTheMainWindow(); }

    void cleanup()
    {
        service_.SetPlayerDelay(0);
        CloseSelection();
    }

    // A page made ahead of need dies while it waits: another takes its place,
    // and the next search is none the worse (it used to crash in setPage).
    void sparePageDies()
    {
        ModuleSparePage().Prepare();
        QTRY_VERIFY_WITH_TIMEOUT(ModuleSparePage().Waits(), kLoadTimeout);
        QPointer<ServicePage> spare = ModuleSparePage().Waiting();
        QVERIFY(KillRenderer(spare));
        QTRY_VERIFY_WITH_TIMEOUT(
            ModuleSparePage().Waiting() && ModuleSparePage().Waiting() != spare && ModuleSparePage().Waits(),
            kLoadTimeout);
        Search(QStringLiteral("晴天"));
        QCOMPARE(MainWindow()->Text1->text(), QStringLiteral("晴天"));
    }

    // The selection window built for the next search loses its renderer.
    void preparedWindowDies()
    {
        Search(QStringLiteral("第一首"));
        CloseSelection();
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPrepared(), kLoadTimeout);
        auto* prepared = static_cast<Form2*>(WindowRegistry::Peek(FormClass::Form2).PreparedWindow());
        QVERIFY(KillRenderer(PageOf(prepared->wb1)));
        Search(QStringLiteral("晴天"));
        QCOMPARE(SelectionWindow(), prepared);
        QCOMPARE(MainWindow()->Text1->text(), QStringLiteral("晴天"));
    }

    // The list's renderer dies: the page is loaded again by itself, and the
    // caption follows as on any load.
    void listRendererDiesOnce()
    {
        Search(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        QSignalSpy loads(form2->wb1, &WebBrowser::DocumentComplete);
        QVERIFY(KillRenderer(PageOf(form2->wb1)));
        QVERIFY(loads.wait(kLoadTimeout));
        QTRY_COMPARE(form2->windowTitle(), QStringLiteral("请选择歌曲"));
        QCOMPARE(form2->wb1->LocationURL(), shared::SearchUrl);
        QVERIFY(form2->wb1->BodyText().contains(QStringLiteral("搜索结果")));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
    }

    // Dying again right after its reload, it is told in Chinese instead of
    // being loaded again and again; "返回列表重新选择" is the way on.
    void listRendererDiesTwice()
    {
        Search(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        QSignalSpy loads(form2->wb1, &WebBrowser::DocumentComplete);
        QVERIFY(KillRenderer(PageOf(form2->wb1)));
        QVERIFY(loads.wait(kLoadTimeout));
        loads.clear();
        QVERIFY(KillRenderer(PageOf(form2->wb1)));
        QVERIFY(loads.wait(kLoadTimeout));
        QVERIFY2(form2->wb1->BodyText().contains(QStringLiteral("网页无法显示")), qPrintable(form2->wb1->BodyText()));
        QCOMPARE(form2->windowTitle(), QStringLiteral("请选择歌曲"));
        QVERIFY(!form2->Command1->isEnabled());
        QTest::mouseClick(form2->Command2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(form2->wb1->BodyText().contains(QStringLiteral("搜索结果")), kLoadTimeout);
    }

    // The list's renderer dies while the player reply is on its way: the
    // reply is read all the same.
    void rendererDiesWhileTheReplyIsPending()
    {
        service_.SetPlayerDelay(1500);
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        Form2* form2 = SelectionWindow();
        QTRY_VERIFY(form2->Command1->isEnabled());
        const qsizetype before = service_.Requests().size();
        QTest::mouseClick(form2->Command1, Qt::LeftButton);
        // Asked for, though not answered yet (the engine may ask for more,
        // such as the icon, meanwhile).
        const auto replyAskedFor = [&] {
            const QStringList requests = service_.Requests();
            return std::any_of(requests.begin() + before, requests.end(),
                               [](const QString& request) { return request.contains(QStringLiteral("MUSIC_1001")); });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(replyAskedFor(), qPrintable(service_.Requests().join(u' ')), kLoadTimeout);
        QVERIFY(KillRenderer(PageOf(form2->wb1)));
        QTRY_VERIFY_WITH_TIMEOUT(MainWindow()->isVisible(), kLoadTimeout);
        QCOMPARE(MainWindow()->Text2->text(), Link(StandinService::kSong));
    }
};

LUMIQO_ENGINE_TEST_MAIN(RendererDeathTest)
#include "RendererDeathTest.moc"
