// The selection window's own controls and handlers, on panes without an
// engine: its layout, keyboard and names, and what it does with each event
// a pane raises. What needs real pages is in SelectionTest.cpp.
#include "app/Endpoints.h"
#include "app/SharedState.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/GuiTest.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace lumiqo;
using lumiqo::test::BoxAnswerer;
using lumiqo::test::FakeBrowser;

namespace {

bool Mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

FakeBrowser* Fake(WebBrowser* pane) { return qobject_cast<FakeBrowser*>(pane); }

const QString kList = QStringLiteral("http://sou.example/ws?key=%E6%99%B4%E5%A4%A9");
const QString kSong = QStringLiteral("http://www.example/yinyue/1001");
const QString kListening = QStringLiteral("http://player.example/play/MUSIC_1001");

}  // namespace

class SelectionControlsTest : public QObject {
    Q_OBJECT

private:
    test::FakePanes panes_;
    QPointer<Form2> form_;

    // A selection window as a search shows it, with its list's address in
    // SearchUrl; the main window hidden.
    Form2* Open(const QString& searchUrl = kList)
    {
        forms::Form1().Hide();
        shared::SearchUrl = searchUrl;
        forms::Form2().Show();
        form_ = &*forms::Form2();
        return form_;
    }

    FakeBrowser* List() { return Fake(form_->wb1); }
    FakeBrowser* Reply() { return Fake(form_->wb2); }

    // Waits until every event the pane has raised so far has been handled.
    static bool Delivered(FakeBrowser* pane)
    {
        return QTest::qWaitFor([pane] { return pane->Idle(); }, 10000);
    }

    // The list shows a page, as once a link the user followed has loaded.
    bool Reach(const QString& address)
    {
        List()->Complete(address);
        return Delivered(List());
    }

private slots:
    void initTestCase()
    {
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&*forms::Form1()));
    }

    void cleanup()
    {
        // Each test builds its window anew: none is kept for the next.
        QPointer<Form2> used = form_;
        forms::Form2().Unload();
        delete used.data();
        delete WindowRegistry::Peek(FormClass::Form2).PreparedWindow();
        shared::SearchUrl.clear();
        shared::Mp3Path.clear();
        shared::Mp3Dl.clear();
    }

    // However the window is used, its panes never bring the engine in.
    void cleanupTestCase()
    {
        for (const char* library : {"libQt6WebEngineCore", "liblumiqo_browser"})
            QVERIFY2(!Mapped(library), library);
    }

    void window()
    {
        Form2* form = Open();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), QStringLiteral("歌曲选择页面"));
        QCOMPARE(form->geometry(), QRect(234, 56, 796, 580));
        QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
        // Sizable.
        QVERIFY(form->minimumSize() != form->maximumSize());
        QVERIFY(!form->windowIcon().isNull());
        QVERIFY(List() && Reply());
        QCOMPARE(List()->kind, PaneKind::Page);
        QCOMPARE(Reply()->kind, PaneKind::Reply);
        // Placed by the resize handler once shown: left 100 and top 720 twips.
        QCOMPARE(form->wb1->geometry(), QRect(7, 48, 796 - 21, 499));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("accessibleName");
        const auto row = [](const char* name, QRect twips, const QString& text, bool enabled, const QString& said) {
            QTest::newRow(name) << QString::fromLatin1(name) << twips << text << enabled << said;
        };
        row("Command1", {240, 120, 1815, 495}, QStringLiteral("选择完毕"), false, QStringLiteral("选择完毕"));
        row("Command2", {2400, 120, 1815, 495}, QStringLiteral("返回列表重新选择"), true,
            QStringLiteral("返回列表重新选择"));
        row("Label1", {4680, 120, 7095, 615},
            QStringLiteral("点击下方歌曲名 请勿点击试听 。 进入后如听见音乐 则点击选择完毕 如若没有 请点击重新选择"),
            true,
            QStringLiteral("点击下方歌曲名 请勿点击试听 。 进入后如听见音乐 则点击选择完毕 如若没有 请点击重新选择"));
        row("wb2", {11760, 120, 30, 30}, QString(), true, QStringLiteral("播放地址"));
        // Its place until the window is shown, where the resize handler takes over.
        row("wb1", {0, 720, 5175, 4815}, QString(), true, QStringLiteral("歌曲列表"));
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        // As built, before it is first shown.
        Form2 form;
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->parentWidget(), &form);
        QCOMPARE(control->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        QTEST(control->isEnabled(), "enabled");
        if (auto* button = qobject_cast<QPushButton*>(control))
            QTEST(button->text(), "text");
        else if (auto* label = qobject_cast<QLabel*>(control))
            QTEST(label->text(), "text");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QTEST(accessible->text(QAccessible::Name), "accessibleName");
        if (qobject_cast<QPushButton*>(control) && control->isEnabled()) {
            QCOMPARE(accessible->role(), QAccessible::Button);
            QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }

    // Large calligraphic type, the whole instruction in two lines.
    void instructionFitsInTwoLines()
    {
        QLabel* label = Open()->Label1;
        QCOMPARE(label->font().family(), QStringLiteral("隶书"));
        QCOMPARE(label->font().pointSizeF(), 14.25);
        QCOMPARE(label->font().weight(), QFont::Bold);
        QVERIFY(QFontInfo(label->font()).family().startsWith(QLatin1String("AR PL")));
        const QRect needed =
            label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
        QVERIFY2(needed.height() <= label->height() + 2, qPrintable(QString::number(needed.height())));
        QVERIFY(needed.height() > label->fontMetrics().height());
        // wb2 lies in front of the label's corner, past the end of its text.
        QCOMPARE(label->parentWidget()->childAt(label->geometry().topRight() + QPoint(0, 1)), form_->wb2);
    }

    void keyboardGoesThroughTheControlsInOrder()
    {
        Form2* form = Open();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), form->Command2);
        const auto tabs = [] {
            QStringList visited;
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget()->objectName();
            }
            return visited;
        };
        // "选择完毕" is passed over while it is disabled; the label never has the keyboard.
        QCOMPARE(tabs(), QStringList({"wb1", "wb2", "Command2", "wb1"}));
        QVERIFY(Reach(kSong));
        QVERIFY(form->Command1->isEnabled());
        form->Command2->setFocus();
        QCOMPARE(tabs(), QStringList({"wb1", "wb2", "Command1", "Command2"}));
    }

    // The window's load opens what SearchUrl holds then, empty on the first
    // search; the search's own address follows from the search command.
    void loadOpensTheAddressSearchUrlHolds_data()
    {
        QTest::addColumn<QString>("searchUrl");
        QTest::newRow("first search") << QString();
        QTest::newRow("a search before") << kList;
    }

    void loadOpensTheAddressSearchUrlHolds()
    {
        QFETCH(QString, searchUrl);
        Open(searchUrl);
        QCOMPARE(List()->navigated, QStringList{searchUrl});
        QVERIFY(Reply()->navigated.isEmpty());
    }

    void statusTextTellsWhetherThePageLoads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("stops");
        QTest::newRow("done") << QStringLiteral("完成") << QStringLiteral("请选择歌曲") << 1;
        QTest::newRow("loading") << WebBrowser::kLoadingText << QStringLiteral("请稍等。。。") << 0;
        QTest::newRow("done with a space after") << QStringLiteral("完成 ") << QStringLiteral("请稍等。。。") << 0;
        QTest::newRow("done with a space before") << QStringLiteral(" 完成") << QStringLiteral("请稍等。。。") << 0;
        QTest::newRow("empty") << QString() << QStringLiteral("请稍等。。。") << 0;
    }

    void statusTextTellsWhetherThePageLoads()
    {
        QFETCH(QString, text);
        Form2* form = Open();
        List()->RaiseStatusText(text);
        QVERIFY(Delivered(List()));
        QTEST(form->windowTitle(), "caption");
        QTEST(List()->stops, "stops");
    }

    // The button follows the page shown once it has loaded: enabled on a
    // song's page and on a listening page, disabled elsewhere.
    void choiceFollowsThePageShown_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("sentBack");
        QTest::newRow("song page") << kSong << true << false;
        QTest::newRow("listening page") << kListening << true << true;
        QTest::newRow("MUSIC in the query only")
            << QStringLiteral("http://www.example/play?id=MUSIC") << false << false;
        QTest::newRow("music in lower case") << QStringLiteral("http://www.example/music/1001") << false << false;
        QTest::newRow("the list") << kList << false << false;
        QTest::newRow("no address") << QString() << false << false;
    }

    void choiceFollowsThePageShown()
    {
        QFETCH(QString, address);
        QFETCH(bool, enabled);
        QFETCH(bool, sentBack);
        Form2* form = Open();
        BoxAnswerer answerer;
        QVERIFY(Reach(kSong));
        QVERIFY(form->Command1->isEnabled());
        QVERIFY(Reach(address));
        QCOMPARE(form->Command1->isEnabled(), enabled);
        QCOMPARE(answerer.Boxes().size(), sentBack ? 1u : 0u);
        QCOMPARE(List()->navigated.count(kList), sentBack ? 2 : 1);
    }

    // What the pane says of its commands changes nothing.
    void commandStatesChangeNothing()
    {
        Form2* form = Open();
        for (const bool enable : {true, false}) {
            for (const int command : {-1, 1, 2})
                List()->RaiseCommandState(command, enable);
            QVERIFY(Delivered(List()));
            QCOMPARE(form->Command1->isEnabled(), false);
            QCOMPARE(form->windowTitle(), QStringLiteral("歌曲选择页面"));
            QVERIFY(Reach(kSong));
            List()->RaiseCommandState(2, !enable);
            QVERIFY(Delivered(List()));
            QVERIFY(form->Command1->isEnabled());
            QVERIFY(Reach(kList));
        }
        QCOMPARE(List()->navigated, QStringList{kList});
    }

    void listeningPageSendsBackWithAMessage()
    {
        Form2* form = Open();
        BoxAnswerer answerer;
        QVERIFY(Reach(kListening));
        QCOMPARE(answerer.Boxes().size(), 1u);
        const test::SeenBox& box = answerer.Boxes().front();
        QCOMPARE(box.text, QStringLiteral("请勿点击试听 请点击歌曲标题"));
        QCOMPARE(box.title, QStringLiteral("请点击歌曲标题"));
        QCOMPARE(box.buttons, QStringList{QStringLiteral("确定")});
        QVERIFY(!box.hasIcon);
        QCOMPARE(List()->navigated, QStringList({kList, kList}));
        QCOMPARE(form->focusWidget(), form->wb1);
        // Back in the list, the keyboard goes to the link that was followed.
        QVERIFY(List()->focusedLinks.isEmpty());
        QVERIFY(Reach(kList));
        QCOMPARE(List()->focusedLinks, QStringList{kListening});
        QVERIFY(!form->Command1->isEnabled());
        QVERIFY(Reach(kList));
        QCOMPARE(List()->focusedLinks.size(), 1);
    }

    void backToTheList_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void backToTheList()
    {
        QFETCH(int, key);
        Form2* form = Open();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(Reach(kSong));
        shared::SearchUrl = kList + QStringLiteral("&again");
        if (key) {
            form->Command2->setFocus();
            QTest::keyClick(form->Command2, Qt::Key(key));
        } else {
            QTest::mouseClick(form->Command2, Qt::LeftButton);
        }
        QCOMPARE(List()->navigated, QStringList({kList, kList + QStringLiteral("&again")}));
        QVERIFY(Reply()->navigated.isEmpty());
    }

    // Every digit of the page's address, in order, read as one number.
    void choosingAsksForTheReplyOfThePageShown_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("songId");
        QTest::newRow("song page") << kSong << QStringLiteral("1001");
        QTest::newRow("digits in the path, and in the query")
            << QStringLiteral("http://www.example/yinyue/1/23?t=2016") << QStringLiteral("123");
        QTest::newRow("no digits") << QStringLiteral("http://www.example/yinyue/abc") << QStringLiteral("0");
        QTest::newRow("full-width digits skipped")
            << QStringLiteral("http://www.example/yinyue/１２3") << QStringLiteral("3");
        QTest::newRow("listening page") << QStringLiteral("http://www.example/MUSIC_77") << QStringLiteral("77");
    }

    void choosingAsksForTheReplyOfThePageShown()
    {
        QFETCH(QString, address);
        QFETCH(QString, songId);
        Form2* form = Open();
        // A listening page sends back with a message first.
        BoxAnswerer answerer;
        QVERIFY(Reach(address));
        QVERIFY(form->Command1->isEnabled());
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        QCOMPARE(Reply()->navigated, QStringList{QString::fromStdU16String(Endpoints().playerAddressPrefix) + songId});
        // Only the request starts: the window stays as it is.
        QVERIFY(form->isVisible());
        QVERIFY(!forms::Form1()->isVisible());
    }

    void acceptedReplyBringsTheLinkToTheMainWindow_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("link");
        QTest::newRow("both fields") << QStringLiteral("<mp3dl>dl.example</mp3dl><mp3path>a/1001.mp3</mp3path>")
                                     << QStringLiteral("http://dl.example/resource/a/1001.mp3");
        QTest::newRow(".mp3 inside the path") << QStringLiteral("<mp3path>a.mp3/b</mp3path><mp3dl>h</mp3dl>")
                                              << QStringLiteral("http://h/resource/a.mp3/b");
    }

    void acceptedReplyBringsTheLinkToTheMainWindow()
    {
        QFETCH(QString, body);
        Form2* form = Open();
        forms::Form1()->Text2->setText(QStringLiteral("earlier link"));
        QVERIFY(Reach(kSong));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        Reply()->Complete(Reply()->navigated.value(0), body);
        QTRY_VERIFY(forms::Form1()->isVisible());
        QTEST(forms::Form1()->Text2->text(), "link");
        QVERIFY(!forms::Form2().IsLoaded());
        QVERIFY(!form_ || !form_->isVisible());
    }

    // Nothing changes on the screen (a screen reader is told: tests/a11y);
    // the fields read are kept all the same.
    void refusedReplyLeavesTheWindowForAnotherTry_data()
    {
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("mp3Path");
        QTest::addColumn<QString>("mp3Dl");
        QTest::newRow(".MP3 in upper case") << true << QStringLiteral("<mp3dl>h</mp3dl><mp3path>a/1001.MP3</mp3path>")
                                            << QStringLiteral("a/1001.MP3") << QStringLiteral("h");
        QTest::newRow("no mp3dl field") << true << QStringLiteral("<mp3path>a/1001.mp3</mp3path>")
                                        << QStringLiteral("a/1001.mp3") << QString();
        QTest::newRow("no fields") << true << QStringLiteral("mp3 a/1001.mp3") << QString() << QString();
        QTest::newRow("no document") << false << QString() << QStringLiteral("kept") << QStringLiteral("kept");
    }

    void refusedReplyLeavesTheWindowForAnotherTry()
    {
        QFETCH(bool, document);
        QFETCH(QString, body);
        Form2* form = Open();
        forms::Form1()->Text2->setText(QStringLiteral("earlier link"));
        shared::Mp3Path = shared::Mp3Dl = QStringLiteral("kept");
        QVERIFY(Reach(kSong));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        Reply()->Complete(Reply()->navigated.value(0), document ? std::optional(body) : std::nullopt);
        QVERIFY(Delivered(Reply()));
        QTEST(shared::Mp3Path, "mp3Path");
        QTEST(shared::Mp3Dl, "mp3Dl");
        QVERIFY(forms::Form2().IsLoaded());
        QVERIFY(form->isVisible());
        QVERIFY(!forms::Form1()->isVisible());
        QCOMPARE(forms::Form1()->Text2->text(), QStringLiteral("earlier link"));
    }

    // A link that would open a new window opens in the list; one a script
    // opens without an address opens nothing.
    void newWindowOpensInTheList_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QStringList>("navigated");
        QTest::newRow("link") << kSong << QStringList({kList, kSong});
        QTest::newRow("no address") << QString() << QStringList{kList};
    }

    void newWindowOpensInTheList()
    {
        QFETCH(QString, href);
        Open();
        List()->RaiseNewWindow(href);
        QVERIFY(Delivered(List()));
        QCOMPARE(List()->newWindowCancelled, std::optional<bool>(true));
        QTEST(List()->navigated, "navigated");
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 1);
    }

    void closeBoxBringsTheMainWindowBackUnchanged()
    {
        Form2* form = Open();
        forms::Form1()->Text2->setText(QStringLiteral("kept link"));
        QVERIFY(Reach(kSong));
        form->close();
        QVERIFY(forms::Form1()->isVisible());
        QCOMPARE(forms::Form1()->Text2->text(), QStringLiteral("kept link"));
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
        QVERIFY(!form_ || !form_->isVisible());
    }

    void resizeKeepsTheListFillingTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("paneSize");
        QTest::newRow("smaller") << QSize(300, 200) << QSize(300 - 21, 119);
        QTest::newRow("larger") << QSize(1000, 700) << QSize(1000 - 21, 619);
        // Too small for the pane: it shrinks to nothing instead of failing.
        QTest::newRow("tiny") << QSize(12, 60) << QSize(0, 0);
    }

    void resizeKeepsTheListFillingTheWindow()
    {
        Form2* form = Open();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QFETCH(QSize, size);
        form->resize(size);
        QTRY_COMPARE(form->size(), size);
        QCOMPARE(form->wb1->pos(), QPoint(7, 48));
        QTEST(form->wb1->size(), "paneSize");
        QCOMPARE(form->wb2->geometry(), QRect(784, 8, 2, 2));
        QCOMPARE(form->Command1->geometry(), QRect(16, 8, 121, 33));
        QCOMPARE(form->Command2->geometry(), QRect(160, 8, 121, 33));
        QCOMPARE(form->Label1->geometry(), QRect(312, 8, 473, 41));
    }
};

LUMIQO_GUI_TEST_MAIN(SelectionControlsTest)
#include "SelectionControlsTest.moc"
