// The search and the selection window end to end: real pages from the
// stand-in service in real browser panes, clicked with the mouse.
#include "app/Endpoints.h"
#include "app/FocusRing.h"
#include "app/MessageBox.h"
#include "app/SharedState.h"
#include "platform/browser/WebEngineBrowser.h"
#include "platform/display/NativeHandles.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RoadTest.h"
#include "tests/support/WindowSystemEvents.h"
#include "tools/standin/StandinService.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QColor>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace lumiqo;
using lumiqo::test::BoxAnswerer;

using namespace lumiqo::test;

namespace {

// "rgb(r, g, b)" or "rgba(r, g, b, a)", as a computed style gives colours.
QColor CssColour(const QString& css)
{
    // The alpha group is optional, so both "rgb(1, 2, 3)" and "rgba(1, 2, 3, 0.5)" match. Anchors
    // at both ends and the fixed ", " turn down every other spelling.
    static const QRegularExpression pattern(QStringLiteral(R"(^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$)"));
    const QRegularExpressionMatch match = pattern.match(css);
    if (!match.hasMatch())
        return QColor();
    // Without a fourth number the colour is opaque. An alpha of 0.5 becomes int(127.5 + 0.5) =
    // 128, rounded to the nearest step.
    const double alpha = match.captured(4).isEmpty() ? 1.0 : match.captured(4).toDouble();
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                  int(alpha * 255 + 0.5));
}

// Which of a window's controls have been painted, by name.
class PaintRecorder : public QObject {
public:
    // A filter on the application sees the events of every widget, also those built after the
    // recorder. So it can be in place before the window under test exists.
    explicit PaintRecorder() { qApp->installEventFilter(this); }
    QSet<QString> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // isWidgetType() comes before the static_cast and makes it valid. Paints in windows other
        // than a Form2 are ignored.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<Form2*>(static_cast<QWidget*>(watched)->window()))
            painted.insert(watched->objectName());
        // False lets the paint go on; the recorder only looks.
        return false;
    }
};

// What reaches a window's native window from here on: the expose reports Qt
// gets for it while it is not exposed, and the X server's maps of it.
class NativeWindowWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // The widget must have its window handle by now: the constructor uses it straight away, and no
    // handle is created here.
    explicit NativeWindowWatch(QWidget* window) : window_(window->windowHandle())
    {
        window_->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~NativeWindowWatch() override { qApp->removeNativeEventFilter(this); }

    int exposesWhileHidden = 0;
    int maps = 0;

    // The window's native window as the X server has it now.
    bool IsMapped() const
    {
        // Asks the server instead of trusting Qt's idea of the window, at the cost of a round trip
        // that blocks until the reply is in.
        xcb_connection_t* x = display::XConnection();
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, xcb_window_t(window_->winId())), nullptr);
        // No reply counts as unmapped. A window that is mapped under an unmapped parent counts as
        // mapped, since only the unmapped state is excluded.
        const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        // xcb hands over replies allocated with malloc, so the caller frees them; freeing a null
        // reply does nothing.
        std::free(reply);
        return mapped;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends an Expose event both when a window becomes exposed and when it stops being so.
        // isExposed() tells the two apart, and only the unexposed kind is counted.
        if (watched == window_ && event->type() == QEvent::Expose && !window_->isExposed())
            ++exposesWhileHidden;
        return false;
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event sent by another client, and the mask drops
        // it: 0x93 & 0x7f is 0x13, the map notification. Maps of other windows, such as menus or
        // the main window, are left out by the window id.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
            reinterpret_cast<xcb_map_notify_event_t*>(event)->window == xcb_window_t(window_->winId()))
            ++maps;
        return false;
    }

private:
    // Not owned. Each map event reads its id, so the window has to outlive the watch.
    QWindow* window_;
};

}  // namespace

class SelectionTest : public RoadTest {
    Q_OBJECT

private slots:
    void initTestCase() { StartAtTheMainWindow(); }

    // Qt runs this after each test and each data row, also after a failed check has left the test
    // early, so the next one does not inherit an open selection window.
    void cleanup() { CloseSelection(); }

    void freshSelectionWindowLayout()
    {
        // Holds only until the first search, which leaves its address behind even after its window
        // has closed. Tests that search have to come after this one.
        QVERIFY(shared::SearchUrl.isEmpty());
        forms::Form1().Hide();
        forms::Form2().Show();
        Form2* form2 = SelectionWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        QCOMPARE(form2->windowTitle(), QStringLiteral("歌曲选择页面"));
        QCOMPARE(form2->geometry(), QRect(234, 56, 796, 580));
        QVERIFY(form2->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(form2->Command1->text(), QStringLiteral("选择完毕"));
        QCOMPARE(form2->Command1->geometry(), QRect(16, 8, 121, 33));
        QVERIFY(!form2->Command1->isEnabled());
        QCOMPARE(form2->Command2->text(), QStringLiteral("返回列表重新选择"));
        QCOMPARE(form2->Command2->geometry(), QRect(160, 8, 121, 33));
        QVERIFY(form2->Command2->isEnabled());
        // Command1 is disabled and cannot hold the keyboard focus, which lies on Command2 instead.
        QCOMPARE(form2->focusWidget(), form2->Command2);
        QCOMPARE(form2->wb2->geometry(), QRect(784, 8, 2, 2));
        QVERIFY(form2->wb2->isVisible());
        // Placed by the resize handler: left 100 and top 720 twips, snapped.
        QCOMPARE(form2->wb1->geometry(), QRect(7, 48, 796 - 21, 499));

        QLabel* label = form2->Label1;
        QCOMPARE(label->text(),
                 QStringLiteral("点击下方歌曲名 请勿点击试听 。 进入后如听见音乐 则点击选择完毕 如若没有 "
                                "请点击重新选择"));
        QCOMPARE(label->geometry(), QRect(312, 8, 473, 41));
        QCOMPARE(label->font().family(), QStringLiteral("隶书"));
        QCOMPARE(label->font().pointSizeF(), 14.25);
        QCOMPARE(label->font().weight(), QFont::Bold);
        // The label's font keeps the family that was asked for, while QFontInfo names the one
        // really used. The text is measured below with that substitute, so the checks on its
        // height depend on it.
        QVERIFY(QFontInfo(label->font()).family().startsWith(QLatin1String("AR PL")));
        // The wrapping width is the label's own; the height of 1000 is just ample room, so that
        // the result is the height the text needs.
        const QRect needed =
            label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
        // Up to two pixels over the label's 41 are let through, so 43 passes and 44 fails.
        QVERIFY2(needed.height() <= label->height() + 2, qPrintable(QString::number(needed.height())));
        QVERIFY(needed.height() > label->fontMetrics().height());  // two lines, not one
        test::SaveScreenshot(form2, QStringLiteral("selection-window-empty"));
    }

    void resizeKeepsTheListFillingTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("paneSize");
        // The pane keeps its margins of 21 and 81: 300 - 21 = 279 wide and 200 - 81 = 119 high.
        QTest::newRow("smaller") << QSize(300, 200) << QSize(300 - 21, 119);
        QTest::newRow("larger") << QSize(1000, 700) << QSize(1000 - 21, 619);
        // Too small for the pane: it shrinks to nothing instead of failing.
        QTest::newRow("tiny") << QSize(12, 60) << QSize(0, 0);
    }

    void resizeKeepsTheListFillingTheWindow()
    {
        forms::Form1().Hide();
        forms::Form2().Show();
        Form2* form2 = SelectionWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        QFETCH(QSize, size);
        form2->resize(size);
        // The window system carries out a resize in its own time, so the new size is waited for
        // before the pane is measured.
        QTRY_COMPARE(form2->size(), size);
        QCOMPARE(form2->wb1->pos(), QPoint(7, 48));
        QTEST(form2->wb1->size(), "paneSize");
        // Only wb1 follows the window. The other controls keep their places, even where the window
        // has become too narrow to show them.
        QCOMPARE(form2->wb2->geometry(), QRect(784, 8, 2, 2));
        QCOMPARE(form2->Command1->geometry(), QRect(16, 8, 121, 33));
    }

    // The name whose address is the longest the engine loads: searched, as
    // the service receives it (one "晴" more is refused at "确定").
    void theLongestSearchableNameIsSearched()
    {
        // What is left of the longest address once everything but the name is in it.
        const qsizetype room = qsizetype(kMaxAddressLength) - SearchAddressFor(QString()).size();
        // "晴" is three bytes in UTF-8, each written as %XX, so it takes 9 characters: %E6%99%B4.
        // The division drops a rest of at most 8, too little for one more: a room of 2000 would
        // hold 222 of them (1998), and 223 would need 2007.
        const QString name = QStringLiteral("晴").repeated(room / 9);
        QVERIFY(SearchAddressFits(name));
        QVERIFY(!SearchAddressFits(name + QStringLiteral("晴")));
        MainWindow()->Text1->setText(name);
        QVERIFY2(road_.PressAndWaitForList(), qPrintable(road_.Failure()));
        // Waits on the length alone; the whole name is compared once that has come right.
        QTRY_COMPARE_WITH_TIMEOUT(service_.LastKey().size(), name.size(), kLoadTimeout);
        QCOMPARE(service_.LastKey(), name);
        CloseSelection();
    }

    void wholeRoad()
    {
        Form1* form1 = MainWindow();
        const QString name = QStringLiteral("周杰伦 & 晴天");
        Search(name);
        QVERIFY(!form1->isVisible());
        QCOMPARE(service_.LastKey(), name);
        QCOMPARE(shared::SearchUrl, SearchAddressFor(name));
        // The name goes in as percent-encoded UTF-8. The space becomes %20 and the ampersand %26,
        // since a bare ampersand separates fields in a query and would cut the name short.
        QVERIFY(shared::SearchUrl.endsWith(QStringLiteral("%E5%91%A8%E6%9D%B0%E4%BC%A6%20%26%20%E6%99%B4%E5%A4%A9")));
        QVERIFY(!SelectionWindow()->Command1->isEnabled());
        test::SaveScreenshot(SelectionWindow(), QStringLiteral("selection-window-list"));

        // Unloading may delete the window. The QPointer turns null then, where a plain pointer
        // would dangle.
        QPointer<Form2> form2 = SelectionWindow();
        Choose(StandinService::kSong);
        QTRY_VERIFY(form1->isVisible());
        QCOMPARE(form1->Text2->text(), Link(StandinService::kSong));
        QCOMPARE(form1->Text1->text(), name);
        // Any state but Loaded will do, because the next window may already be prepared by now.
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
        QTRY_VERIFY(Unloaded(form2));
        // Both parts of the reply stay in the shared state after the window that read them is
        // gone.
        QCOMPARE(shared::Mp3Dl, service_.HostPort());
        QCOMPARE(shared::Mp3Path, StandinService::Mp3PathFor(StandinService::kSong));
        test::SaveScreenshot(form1, QStringLiteral("main-window-with-link"));
    }

    void acceptedReplies_data()
    {
        QTest::addColumn<int>("songId");
        QTest::addColumn<QString>("link");
        QTest::newRow("text/plain reply") << int(StandinService::kPlainText) << Link(StandinService::kPlainText);
    }

    void acceptedReplies()
    {
        QFETCH(int, songId);
        Search(QStringLiteral("晴天"));
        Choose(songId);
        QTRY_VERIFY(MainWindow()->isVisible());
        // QTEST compares with the current row's value in the named column.
        QTEST(MainWindow()->Text2->text(), "link");
        QVERIFY(!forms::Form2().IsLoaded());
    }

    void refusedReplies_data()
    {
        QTest::addColumn<int>("songId");
        QTest::addColumn<QString>("mp3Path");
        // A refused reply still leaves its path in the shared state, so each row names the path
        // expected there.
        QTest::newRow("path without .mp3") << int(StandinService::kNoMp3) << QStringLiteral("lumiqo/1003.wma");
        QTest::newRow("no mp3dl field") << int(StandinService::kNoHost)
                                        << StandinService::Mp3PathFor(StandinService::kNoHost);
        // No path can be read from this reply. The row before leaves one behind, so the empty
        // value also shows that nothing old is kept.
        QTest::newRow("HTML reply with escaped tags") << int(StandinService::kNoBody) << QString();
    }

    void refusedReplies()
    {
        QFETCH(int, songId);
        // Marks the field, so that a refused reply which wrote to it, or cleared it, would show.
        MainWindow()->Text2->setText(QStringLiteral("earlier link"));
        Search(QStringLiteral("晴天"));
        Choose(songId);
        // Nothing happens: the window stays on the song page for another try.
        QVERIFY(forms::Form2().IsLoaded());
        QVERIFY(SelectionWindow()->isVisible());
        QVERIFY(!MainWindow()->isVisible());
        QVERIFY(SelectionWindow()->wb1->LocationURL().endsWith(StandinService::SongPath(songId)));
        QTEST(shared::Mp3Path, "mp3Path");
        QCOMPARE(MainWindow()->Text2->text(), QStringLiteral("earlier link"));
    }

    void listeningPageSendsBackWithMessage()
    {
        Search(QStringLiteral("晴天"));
        // In place before the click, because the message box is modal and needs an answer before
        // the page can go back to the list.
        BoxAnswerer answerer;
        OpenLink(QStringLiteral("listen-%1").arg(StandinService::kSong),
                 QStringLiteral("/play/MUSIC_%1").arg(StandinService::kSong));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes().size(), 1u, kLoadTimeout);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("请勿点击试听 请点击歌曲标题"));
        QCOMPARE(answerer.Boxes().front().title, QStringLiteral("请点击歌曲标题"));
        QCOMPARE(answerer.Boxes().front().buttons, QStringList{QStringLiteral("确定")});
        QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->wb1->LocationURL(), shared::SearchUrl, kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!SelectionWindow()->Command1->isEnabled(), kLoadTimeout);
        // Still one box: going back to the list must not set off the message again.
        QCOMPARE(answerer.Boxes().size(), 1u);
        // The keyboard is back in the list, on the link that was followed.
        WebBrowser* list = SelectionWindow()->wb1;
        // The focus may sit on a widget inside the browser pane, so the test is for a descendant
        // and not for the pane itself.
        QTRY_VERIFY_WITH_TIMEOUT(list->isAncestorOf(SelectionWindow()->focusWidget()), kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(list, QStringLiteral("document.activeElement.id")).toString(),
                                  QStringLiteral("listen-%1").arg(StandinService::kSong), kLoadTimeout);
    }

    // Whatever a page does to hide it, the link that has the keyboard shows
    // a ring, wide enough and clear against the page.
    void focusRingOnTheFocusedLink_data()
    {
        // Style rules put into the page before the link gets the focus. The empty row leaves the
        // page as it is.
        QTest::addColumn<QString>("pageStyle");
        QTest::newRow("the page's own look") << QString();
        QTest::newRow("outline taken away") << QStringLiteral("a:focus { outline: none; }");
        // The hardest row: its rules are marked important and one has a more specific selector
        // than a plain a:focus, yet the ring must still win.
        QTest::newRow("outline taken away, important")
            << QStringLiteral("ul li a:focus, *:focus-visible { outline: 0 !important; box-shadow: none !important; }");
    }

    void focusRingOnTheFocusedLink()
    {
        QFETCH(QString, pageStyle);
        Search(QStringLiteral("晴天"));
        Form2* form2 = SelectionWindow();
        WebBrowser* list = form2->wb1;
        if (!pageStyle.isEmpty()) {
            // The page's style comes first in its document, as a page's own
            // style sheet does.
            QVERIFY(Evaluate(list, QStringLiteral("(function(){var s=document.createElement('style');"
                                                  "s.textContent='%1';"
                                                  "document.head.insertBefore(s, document.head.firstChild);"
                                                  "return true;})()")
                                       .arg(pageStyle))
                        .toBool());
        }
        // Key presses and the focus style need an active window, so this is waited for before the
        // pane gets the focus.
        form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form2));
        list->setFocus();
        QTRY_VERIFY(list->isAncestorOf(QApplication::focusWidget()));
        QString focused;
        // Other elements may come before the first song in the tab order. Four presses at most, so
        // a page whose songs are never reached fails the comparison below instead of looping for
        // ever.
        for (int tab = 0; tab < 4 && !focused.startsWith(QLatin1String("song-")); ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(!Evaluate(list, QStringLiteral("document.activeElement.id")).toString().isNull());
            focused = Evaluate(list, QStringLiteral("document.activeElement.id")).toString();
        }
        QCOMPARE(focused, QStringLiteral("song-%1").arg(StandinService::kSong));
        // Computed styles are what remains after all rules have been weighed against each other,
        // so they tell who won. parseFloat takes the unit off, "2px" giving 2.
        const QVariantMap ring =
            Evaluate(list, QStringLiteral("(function(){var s=getComputedStyle(document.activeElement);"
                                          "return {style: s.outlineStyle, width: parseFloat(s.outlineWidth),"
                                          "color: s.outlineColor,"
                                          "under: getComputedStyle(document.body).backgroundColor};})()"))
                .toMap();
        QCOMPARE(ring.value(QStringLiteral("style")).toString(), QStringLiteral("solid"));
        QVERIFY2(ring.value(QStringLiteral("width")).toDouble() >= 2.0, qPrintable(ring.value("width").toString()));
        const QColor colour = CssColour(ring.value(QStringLiteral("color")).toString());
        // A body with no background computes to "rgba(0, 0, 0, 0)", whose alpha of 0 selects white
        // below.
        QColor under = CssColour(ring.value(QStringLiteral("under")).toString());
        // A page with no background of its own is shown on white.
        if (under.alpha() == 0)
            under = Qt::white;
        // The ring must be opaque, as the contrast of a translucent colour would depend on what
        // lies under it.
        QVERIFY2(colour.alpha() == 255 && ContrastRatio(colour, under) >= 3.0, qPrintable(colour.name()));
    }

    void nameWithPageMarkersIsAnOrdinaryList()
    {
        // Set up before the search, so that a box raised while the list loads would be recorded.
        BoxAnswerer answerer;
        // The words of the name end up in the list's own address. Taking them for the mark of
        // another page would raise the listening message or enable Command1, and both are ruled
        // out below.
        Search(QStringLiteral("MUSIC yinyue"));
        QCOMPARE(service_.LastKey(), QStringLiteral("MUSIC yinyue"));
        QVERIFY(answerer.Boxes().empty());
        QVERIFY(!SelectionWindow()->Command1->isEnabled());
    }

    void newWindowLinkOpensInTheList()
    {
        Search(QStringLiteral("稻香"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSongNewWindow),
                 StandinService::SongPath(StandinService::kSongNewWindow));
        QTRY_VERIFY(SelectionWindow()->Command1->isEnabled());
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The main window, and any window prepared ahead, are top-level widgets too but hidden, so
        // only visible ones count. A second one would be a window opened by the link.
        QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 1);
    }

    void backToTheList()
    {
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QTest::mouseClick(SelectionWindow()->Command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(SelectionWindow()->wb1->LocationURL(), shared::SearchUrl, kLoadTimeout);
        // Waited for separately: the address can change before the page has loaded and the button
        // has followed.
        QTRY_VERIFY_WITH_TIMEOUT(!SelectionWindow()->Command1->isEnabled(), kLoadTimeout);
    }

    void closeBoxBringsTheMainWindowBackUnchanged()
    {
        MainWindow()->Text2->setText(QStringLiteral("kept link"));
        Search(QStringLiteral("晴天"));
        SelectionWindow()->close();
        // Checked without waiting, as close() has to bring the main window back before it returns.
        QVERIFY(MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text1->text(), QStringLiteral("晴天"));
        QCOMPARE(MainWindow()->Text2->text(), QStringLiteral("kept link"));
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
    }

    void nextSearchLoadsAFreshWindow()
    {
        Search(QStringLiteral("第一首"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QPointer<Form2> first = SelectionWindow();
        first->close();
        QTRY_VERIFY(Unloaded(first));
        // A copy, since the next search overwrites the shared address.
        const QString previous = shared::SearchUrl;
        Search(QStringLiteral("第二首"));
        QVERIFY(SelectionWindow() != nullptr);
        QVERIFY(!SelectionWindow()->Command1->isEnabled());
        QCOMPARE(service_.LastKey(), QStringLiteral("第二首"));
        QVERIFY(shared::SearchUrl != previous);
    }

    // After a search the next window is built while the user is idle, and
    // the next search takes it: its load runs then, fresh, with nothing of
    // the search before.
    void nextWindowIsReadyAheadAndStartsFresh()
    {
        Search(QStringLiteral("第一首"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        CloseSelection();
        // The next window is built when the event loop is idle, so the test has to keep the loop
        // running until then.
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPrepared(), kLoadTimeout);
        auto* prepared = static_cast<Form2*>(WindowRegistry::Peek(FormClass::Form2).PreparedWindow());
        QCOMPARE(forms::Form2().State(), FormState::Prepared);
        QVERIFY(!prepared->isVisible());
        // Prepared means built but not loaded: the pane has no address until a search takes the
        // window.
        QVERIFY(prepared->wb1->LocationURL().isEmpty());
        QCOMPARE(prepared->windowTitle(), QStringLiteral("歌曲选择页面"));
        Search(QStringLiteral("第二首"));
        // The search must take over this very object; an equal but newly built window would not
        // do.
        QCOMPARE(SelectionWindow(), prepared);
        QVERIFY(!SelectionWindow()->Command1->isEnabled());
        QCOMPARE(SelectionWindow()->geometry(), QRect(234, 56, 796, 580));
    }

    // A window built ahead of need is painted then, out of sight: its first
    // paint, the costly one (fonts, every control), is not left to the search.
    void windowBuiltAheadIsPaintedOutOfSight()
    {
        // The engine is running; the window kept from this search goes, so
        // that the next one is built anew.
        Search(QStringLiteral("第一首"));
        CloseSelection();
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPrepared(), kLoadTimeout);
        // The registry has to notice that its window is gone; the next check expects that at once.
        delete WindowRegistry::Peek(FormClass::Form2).PreparedWindow();
        QVERIFY(!forms::Form2().IsPrepared());
        // Created after the old window is deleted and before the new one is prepared, so that
        // every paint it records belongs to the new one.
        PaintRecorder recorder;
        WindowRegistry::Reach(FormClass::Form2).Prepare();
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPreparedAndRendered(), kLoadTimeout);
        auto* built = static_cast<Form2*>(WindowRegistry::Peek(FormClass::Form2).PreparedWindow());
        QVERIFY(!built->isVisible());
        // This attribute keeps a window off the screen while it is shown. Left set, it would also
        // hide the window from the search that takes it.
        QVERIFY(!built->testAttribute(Qt::WA_DontShowOnScreen));
        // Names are what the recorder keeps, and "Form2" is the window itself. The browser panes
        // are not asked for.
        for (const char* control : {"Form2", "Label1", "Command1", "Command2"})
            QVERIFY2(recorder.painted.contains(QLatin1String(control)), control);
        Search(QStringLiteral("第二首"));
        QCOMPARE(SelectionWindow(), built);
    }

    // A window built ahead of need composes its first frame then too, into
    // its native window while that stays unmapped: Qt is told of a first
    // expose in which nothing is exposed. The search maps it once.
    void windowBuiltAheadIsComposedUnmapped()
    {
        Search(QStringLiteral("第一首"));
        CloseSelection();
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPrepared(), kLoadTimeout);
        delete WindowRegistry::Peek(FormClass::Form2).PreparedWindow();
        WindowRegistry::Reach(FormClass::Form2).Prepare();
        auto* built = static_cast<Form2*>(WindowRegistry::Peek(FormClass::Form2).PreparedWindow());
        QVERIFY(built && built->windowHandle());
        // The handle exists as soon as Prepare() returns, but the first frame is still to come
        // through the event loop, so the watch is set in between.
        NativeWindowWatch watch(built);
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPreparedAndRendered(), kLoadTimeout);
        QVERIFY(watch.exposesWhileHidden > 0);
        QVERIFY(!built->windowHandle()->isExposed());
        QVERIFY(!built->isVisible());
        // The count shows that no map happened since the watch began, and the server's answer that
        // the window is not mapped now, which also covers a map from before the watch.
        QCOMPARE(watch.maps, 0);
        QVERIFY(!watch.IsMapped());
        Search(QStringLiteral("第二首"));
        QCOMPARE(SelectionWindow(), built);
        QTRY_VERIFY(built->windowHandle()->isExposed());
        QVERIFY(watch.IsMapped());
        // Two would mean that the window was taken off the screen and put back in the course of
        // the search.
        QCOMPARE(watch.maps, 1);
    }

    // The window of a search, kept when it unloads, shows the next search
    // exactly what a newly built one would: property by property, and with
    // no way back to the search before.
    void keptWindowIsAsNew()
    {
        Search(QStringLiteral("第一首"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSong), StandinService::SongPath(StandinService::kSong));
        QPointer<Form2> used = SelectionWindow();
        QTRY_VERIFY(used->Command1->isEnabled());
        auto* usedPane = static_cast<WebEngineBrowser*>(used->wb1);
        // Zoom, maximised state and focus are changed on purpose, on top of the pages visited, so
        // that each has something to be reset from.
        usedPane->View()->page()->setZoomFactor(1.5);
        used->showMaximized();
        used->wb1->setFocus();
        // internalWinId() only reports an existing native window, whereas winId() would create
        // one. The value is compared again after the next search.
        const WId native = used->internalWinId();
        QVERIFY(native);
        // Closed as the close box does, through the window system.
        QVERIFY(test::SendClose(used->windowHandle()));
        QVERIFY(Unloaded(used));
        QTRY_VERIFY_WITH_TIMEOUT(forms::Form2().IsPreparedAndRendered(), kLoadTimeout);
        auto* kept = static_cast<Form2*>(WindowRegistry::Peek(FormClass::Form2).PreparedWindow());
        QCOMPARE(kept, used.data());

        // Built directly and not through the registry, to be the measure of a new window without
        // disturbing the one that is kept.
        Form2 fresh;
        const auto pane = [](Form2* window) { return static_cast<WebEngineBrowser*>(window->wb1)->View(); };
        QCOMPARE(kept->geometry(), fresh.geometry());
        QCOMPARE(kept->windowState(), fresh.windowState());
        QCOMPARE(kept->windowTitle(), fresh.windowTitle());
        QCOMPARE(kept->isVisible(), fresh.isVisible());
        QCOMPARE(kept->Command1->isEnabled(), fresh.Command1->isEnabled());
        QCOMPARE(kept->Command2->isEnabled(), fresh.Command2->isEnabled());
        // The two windows have different widgets, so the focused ones are compared by name.
        QCOMPARE(kept->focusWidget()->objectName(), fresh.focusWidget()->objectName());
        QCOMPARE(kept->wb1->LocationURL(), fresh.wb1->LocationURL());
        QCOMPARE(kept->wb1->HasBody(), fresh.wb1->HasBody());
        QCOMPARE(kept->wb1->BodyText(), fresh.wb1->BodyText());
        QCOMPARE(kept->wb2->LocationURL(), fresh.wb2->LocationURL());
        QCOMPARE(kept->wb2->HasBody(), fresh.wb2->HasBody());
        QCOMPARE(pane(kept)->history()->canGoBack(), false);
        QCOMPARE(pane(kept)->history()->canGoForward(), false);
        QCOMPARE(pane(kept)->page()->zoomFactor(), pane(&fresh)->page()->zoomFactor());
        QCOMPARE(pane(kept)->url(), QUrl(QStringLiteral("about:blank")));
        for (QWidget* control : fresh.findChildren<QWidget*>()) {
            // A widget without a name, such as an inner part of a browser pane, cannot be looked
            // up in the other window.
            if (control->objectName().isEmpty())
                continue;
            auto* same = kept->findChild<QWidget*>(control->objectName());
            QVERIFY2(same, qPrintable(control->objectName()));
            QCOMPARE(same->geometry(), control->geometry());
            QCOMPARE(same->accessibleName(), control->accessibleName());
            QCOMPARE(same->isEnabled(), control->isEnabled());
        }

        Search(QStringLiteral("第二首"));
        QCOMPARE(SelectionWindow(), kept);
        // The same native window, already rendered: it maps at once.
        QCOMPARE(kept->internalWinId(), native);
        QCOMPARE(SelectionWindow()->geometry(), QRect(234, 56, 796, 580));
        // Even after the new list has loaded there is nothing to go back to, neither the blank
        // page nor the earlier search.
        QVERIFY(!pane(kept)->history()->canGoBack());
        QVERIFY(!SelectionWindow()->Command1->isEnabled());
    }

    void closedWhileTheReplyIsLoading()
    {
        MainWindow()->Text2->setText(QStringLiteral("untouched"));
        // Holds the reply back long enough for the window to be closed while it is awaited.
        service_.SetPlayerDelay(1000);
        Search(QStringLiteral("晴天"));
        OpenLink(QStringLiteral("song-%1").arg(StandinService::kSlowReply),
                 StandinService::SongPath(StandinService::kSlowReply));
        QTRY_VERIFY(SelectionWindow()->Command1->isEnabled());
        QTest::mouseClick(SelectionWindow()->Command1, Qt::LeftButton);
        // Closing before the service has the request would test nothing, so its arrival is waited
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(service_.Requests().last().contains(QStringLiteral("MUSIC_1006")), kLoadTimeout);
        // Counted before the close, because earlier requests with the same mark may have ended
        // already. If one has, the wait below is for the second.
        const qsizetype ended = service_.Ended().filter(QStringLiteral("MUSIC_1006")).size();
        QPointer<Form2> form2 = SelectionWindow();
        form2->close();
        QTRY_VERIFY(Unloaded(form2));
        // The reply's request is over (given up as the window went, or
        // answered) and the window is done with: a reply that still came has
        // been and gone. It must have reached nothing.
        QTRY_VERIFY_WITH_TIMEOUT(service_.Ended().filter(QStringLiteral("MUSIC_1006")).size() > ended && Retired(form2),
                                 kLoadTimeout);
        // The service is shared with the tests that follow, so the delay is taken off again.
        service_.SetPlayerDelay(0);
        QVERIFY(MainWindow()->isVisible());
        QCOMPARE(MainWindow()->Text2->text(), QStringLiteral("untouched"));
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
    }

    void serviceDownLeavesAWayBack()
    {
        service_.Close();
        Form1* form1 = MainWindow();
        form1->Text1->clear();
        test::TypeText(form1->Text1, QStringLiteral("晴天"));
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        // With the service closed no list can arrive, so the wait is for the window alone.
        QTRY_VERIFY_WITH_TIMEOUT(SelectionWindow(), kLoadTimeout);
        Form2* form2 = SelectionWindow();
        // The title changes even though the load fails, which shows that the window has dealt with
        // the failure.
        QTRY_COMPARE_WITH_TIMEOUT(form2->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
        QVERIFY(!form2->Command1->isEnabled());
        QTest::mouseClick(form2->Command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form2->windowTitle(), QStringLiteral("请选择歌曲"), kLoadTimeout);
        form2->close();
        QVERIFY(form1->isVisible());
        // Starts the service again for whatever runs next.
        Listen();
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the class.
LUMIQO_ENGINE_TEST_MAIN(SelectionTest)
#include "SelectionTest.moc"
