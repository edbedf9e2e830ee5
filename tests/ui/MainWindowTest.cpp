// The main window as the user first meets it: placement, layout, fonts, tab
// order, pictures, and the search command's checks before any browsing.
#include "app/FocusRing.h"
#include "app/MessageBox.h"
#include "app/SharedState.h"
#include "platform/MediaPlayer.h"
#include "tests/support/GuiTest.h"
#include "ui/Forms.h"
#include "ui/controls/ClickableLabel.h"
#include "ui/controls/Picture.h"
#include "ui/info/help.h"
#include "ui/main/Form1.h"

#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace lumiqo;
using lumiqo::test::BoxAnswerer;

namespace {

// Judges by the family's name alone: "Noto Sans CJK SC" and "AR PL UMing CN" pass, while a Chinese
// face named otherwise would not.
bool IsCjkFace(const QString& family)
{
    return family.contains(QLatin1String("CJK")) || family.startsWith(QLatin1String("AR PL"));
}

// Linux lists each file mapped into the process in /proc/self/maps. The name is looked for as a
// part of that text, so "libpulse" also finds "libpulse.so.0". The answer is false as well when
// the list cannot be opened.
bool Mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one Form1 and one
// process. The start-up checks must stay first: once a library is mapped, the checks that it is
// not yet loaded would fail. A new test that points at "试听" or types in the name box belongs after
// them, and one that changes a text must not upset the tests below it.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Fetched at each call and not kept, because focusRingsStandOut unloads the form and shows it
    // again. Pointers to its controls must not be held across that either.
    Form1* form() { return &*forms::Form1(); }
    QWidget* control(const QString& name) { return form()->findChild<QWidget*>(name); }

private slots:
    void initTestCase()
    {
        // As at start-up.
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(form()));
    }

    // Nothing is loaded before it is needed: no browser engine, no OpenGL,
    // no audio stack.
    void startsWithOnlyTheMainWindowAndNoBrowserEngine()
    {
        QCOMPARE(forms::Form2().State(), FormState::Created);
        // These are parts of file names without versions; "_dri.so" is the common ending of Mesa's
        // driver files.
        for (const char* library :
             {"libQt6WebEngineCore", "libGLX_mesa", "_dri.so", "liblumiqo_media", "libgstreamer-1.0", "libpulse"})
            QVERIFY2(!Mapped(library), library);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Hidden top-level widgets may exist; only one may be visible.
        QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 1);
    }

    // The pointer on "试听" means a link is about to play: the audio stack
    // loads in the background, and nothing plays.
    void pointingAtListenGetsThePlayerReady()
    {
        // Shows that the pointer is what loads the library, and fails if anything before this test
        // has loaded it.
        QVERIFY(!Mapped("libgstreamer-1.0"));
        QTest::mouseMove(form()->Command4);
        QTRY_VERIFY_WITH_TIMEOUT(Mapped("libgstreamer-1.0"), 10000);
        QCOMPARE(form()->wm1->State(), PlayState::Stopped);
        // Stopped would also be the state after a play has ended. The empty text shows that none
        // has begun.
        QVERIFY(form()->wm1->StateText().isEmpty());
    }

    // A key pressed in the name box means a search is coming: the engine is
    // prepared in the background, and no window changes.
    void typingANameGetsTheBrowserReady()
    {
        // As with the audio stack, the engine must still be absent here, or the wait below would
        // prove nothing.
        QVERIFY(!Mapped("libQt6WebEngineCore"));
        form()->Text1->setFocus();
        QTest::keyClick(form()->Text1, Qt::Key_A);
        QTRY_VERIFY_WITH_TIMEOUT(Mapped("libQt6WebEngineCore"), 30000);
        // Preparing the engine must stop short of loading the browser window, which
        // unsearchableNamesAreRefused also checks later on.
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
        // The key that starts the preparation must still arrive in the box as typed.
        QCOMPARE(form()->Text1->text(), QStringLiteral("a"));
        QVERIFY(form()->isVisible());
        // controls() expects Text1 to be empty.
        form()->Text1->clear();
    }

    void window()
    {
        QCOMPARE(form()->windowTitle(), QStringLiteral("Lumiqo 可免费添加QQ背景音乐"));
        // geometry() leaves out the window manager's frame, so this is the place and size of the
        // content. Equal minimum and maximum sizes keep the user from resizing it.
        QCOMPARE(form()->geometry(), QRect(478, 185, 556, 337));
        QCOMPARE(form()->minimumSize(), QSize(556, 337));
        QCOMPARE(form()->maximumSize(), QSize(556, 337));
        const Qt::WindowFlags flags = form()->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!form()->windowIcon().isNull());
    }

    void screenshot() { test::SaveScreenshot(form(), QStringLiteral("main-window")); }

    // One row for each control: its parent, its place within that parent in twips, and its text,
    // which is left out for wm1 and the three images. A pixel is 15 twips, and every number here
    // divides by 15 without a remainder, so the whole-number division in controls() loses nothing.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, const char* parent, QRect twips, const QString& text = QString()) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << twips << text;
        };
        row("Frame1", "Form1", {120, 120, 8175, 4815}, QStringLiteral("主界面"));
        row("Frame2", "Frame1", {120, 240, 7935, 975}, QStringLiteral("音乐搜索"));
        row("Label1", "Frame2", {600, 360, 1455, 255}, QStringLiteral("请输入歌名："));
        row("Text1", "Frame2", {2160, 240, 3615, 495}, QString());
        row("Command1", "Frame2", {6120, 240, 1335, 495}, QStringLiteral("确定"));
        row("Frame3", "Frame1", {120, 1320, 7815, 1575}, QStringLiteral("歌曲链接生成"));
        row("Text2", "Frame3", {120, 360, 7575, 495}, QString());
        row("Command2", "Frame3", {720, 960, 2295, 495}, QStringLiteral("清空"));
        row("Command3", "Frame3", {4800, 960, 2535, 495}, QStringLiteral("一键复制"));
        row("Frame4", "Frame1", {120, 3120, 3615, 1575}, QStringLiteral("生成链接完成后试听"));
        row("wm1", "Frame4", {120, 840, 3375, 615});
        row("Command4", "Frame4", {240, 240, 3135, 420}, QStringLiteral("试听"));
        row("Frame5", "Frame1", {4200, 3120, 3735, 1575}, QStringLiteral("作者信息"));
        row("Label3", "Frame5", {120, 1200, 1215, 255}, QStringLiteral("作者：小鹿"));
        row("Label2", "Frame5", {1320, 1200, 1095, 255}, QStringLiteral("版本 1.0"));
        row("Image1", "Frame5", {240, 360, 705, 660});
        row("Image2", "Frame5", {1080, 240, 975, 855});
        row("Image3", "Frame5", {2160, 120, 1455, 1335});
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QWidget* widget = control(name);
        QVERIFY2(widget, qPrintable(name));
        // The position below is relative to the parent, so it means something only if the parent
        // is the right one.
        QTEST(widget->parentWidget()->objectName(), "parent");
        // Command1's {6120, 240, 1335, 495} becomes x 408, y 16, width 89 and height 33.
        QCOMPARE(widget->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        QVERIFY(widget->isVisible());
        QVERIFY(widget->isEnabled());
        QFETCH(QString, text);
        // A group box keeps its text as a title, the others as text. A widget of none of these
        // four types passes without a check of its text.
        if (auto* frame = qobject_cast<QGroupBox*>(widget))
            QCOMPARE(frame->title(), text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), text);
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(box->text(), text);
    }

    void buildNoteEndsBeforeTheHelpPicture()
    {
        // Image3 covers the right end of Label2's box; the note must end before it.
        const int textWidth = form()->Label2->fontMetrics().horizontalAdvance(form()->Label2->text());
        // Label2 starts at x 88 and Image3 at x 144, so the note has 56 pixels, although its box
        // is 73 wide.
        QVERIFY(form()->Label2->x() + textWidth <= form()->Image3->x());
        const int creditWidth = form()->Label3->fontMetrics().horizontalAdvance(form()->Label3->text());
        QVERIFY(creditWidth <= form()->Label3->width());
        // Image3 lies in front of Label2.
        const QPoint overlap = form()->Label2->geometry().topRight() - QPoint(2, -2);
        // Label2's top right pixel is (160, 80), and the point 2 to the left and 2 down is (158,
        // 82). Both boxes cover it, and childAt() gives the one in front.
        QCOMPARE(form()->Frame5->childAt(overlap), form()->Image3);
    }

    void fonts()
    {
        const QFont text1 = form()->Text1->font();
        // font() gives back the family that was asked for, whether it is installed or not. Only
        // QFontInfo, used in the loop below, tells which face is really drawn.
        QCOMPARE(text1.family(), QStringLiteral("幼圆"));
        QCOMPARE(text1.pointSizeF(), 15.75);
        QCOMPARE(text1.weight(), QFont::Bold);
        const QFont label1 = form()->Label1->font();
        QCOMPARE(label1.family(), QStringLiteral("宋体"));
        QCOMPARE(label1.pointSizeF(), 10.5);
        QCOMPARE(label1.weight(), QFont::Normal);
        QCOMPARE(form()->Command1->font().pointSizeF(), 9.0);
        // Names that are not installed resolve to installed Chinese faces.
        for (QWidget* widget : {control("Text1"), control("Label1"), control("Command1"), control("Frame3")}) {
            const QString family = QFontInfo(widget->font()).family();
            QVERIFY2(IsCjkFace(family), qPrintable(widget->objectName() + QLatin1String(": ") + family));
        }
    }

    void tabOrder()
    {
        form()->activateWindow();
        // Focus moves by keyboard only in an active window, and activation comes from the window
        // system in its own time.
        QTRY_VERIFY(form()->isActiveWindow());
        form()->Command1->setFocus();
        QStringList visited;
        for (int i = 0; i < 6; ++i) {
            // Each Tab goes to the widget that has the focus at that moment, so every step starts
            // where the last one ended. From Command1, six steps lead round to Text1. The player
            // is a single stop, and the pictures are none.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"Text2", "Command2", "Command3", "wm1", "Command4", "Text1"}));
    }

    // What a screen reader says of each control.
    void controlsHaveChineseNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("pressable");
        // The role is stored as an int because the column is declared as one;
        // controlsHaveChineseNames casts the role it finds in the same way.
        const auto row = [](const char* control, const QString& name, QAccessible::Role role, bool pressable) {
            QTest::newRow(control) << QString::fromLatin1(control) << name << int(role) << pressable;
        };
        row("Text1", QStringLiteral("请输入歌名"), QAccessible::EditableText, false);
        row("Text2", QStringLiteral("歌曲链接"), QAccessible::EditableText, false);
        row("Command1", QStringLiteral("确定"), QAccessible::Button, true);
        row("Frame1", QStringLiteral("主界面"), QAccessible::Grouping, false);
        row("Frame2", QStringLiteral("音乐搜索"), QAccessible::Grouping, false);
        row("Frame3", QStringLiteral("歌曲链接生成"), QAccessible::Grouping, false);
        row("Frame4", QStringLiteral("生成链接完成后试听"), QAccessible::Grouping, false);
        row("Frame5", QStringLiteral("作者信息"), QAccessible::Grouping, false);
        row("Image1", QStringLiteral("QQ 联系方式"), QAccessible::Button, true);
        row("Image2", QStringLiteral("微信联系方式"), QAccessible::Button, true);
        row("Image3", QStringLiteral("帮助"), QAccessible::Button, true);
        // This and "volume" are object names too. findChild searches the whole tree, so a row may
        // name a widget deep inside another.
        row("position", QStringLiteral("播放进度"), QAccessible::Slider, false);
        row("volume", QStringLiteral("音量"), QAccessible::Slider, false);
    }

    void controlsHaveChineseNames()
    {
        // This variable hides the method control(), so the widget is looked up with findChild
        // directly.
        QFETCH(QString, control);
        QWidget* widget = form()->findChild<QWidget*>(control);
        QVERIFY2(widget, qPrintable(control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QTEST(accessible->text(QAccessible::Name), "name");
        QTEST(int(accessible->role()), "role");
        QFETCH(bool, pressable);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        // Compared both ways: a button must offer the press action, and a text box, group or
        // slider must not. A control without an action interface counts as not pressable.
        QCOMPARE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), pressable);
    }

    void playerButtonsAreNamed()
    {
        QStringList names;
        for (QToolButton* button : form()->wm1->findChildren<QToolButton*>())
            names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        // Sorted so that the order of the buttons in the bar does not matter. The sort goes by
        // character code, which puts 停 before 播 and 播 before 暂. ListeningTest finds the buttons by
        // these same names.
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("停止"), QStringLiteral("播放"), QStringLiteral("暂停")}));
    }

    // Every control a user can act on says in Chinese what it is.
    void noControlGoesUnnamed()
    {
        // Goes through the form's whole tree, so a control added later is checked without a row of
        // its own. Hidden widgets, plain text and widgets without an accessible interface are
        // passed over.
        for (QWidget* widget : form()->findChildren<QWidget*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible || !widget->isVisible() || accessible->role() == QAccessible::StaticText)
                continue;
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(test::HasChinese(name), qPrintable(widget->objectName() + QLatin1String(": ") + name));
        }
    }

    // The focused control shows a ring that stands out from what lies under
    // it, in a light and in a dark palette.
    void focusRingsStandOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("name");
        // Two palettes and six controls make twelve rows. "help.Label5" is not an object name: the
        // test takes it as a sign to open the help window.
        for (const bool dark : {false, true}) {
            for (const char* name : {"Command1", "Command2", "Command3", "Command4", "wm1", "help.Label5"})
                QTest::addRow("%s %s", dark ? "dark" : "light", name) << dark << QString::fromLatin1(name);
        }
    }

    void focusRingsStandOut()
    {
        QFETCH(bool, dark);
        QFETCH(QString, name);
        // The palette to return to, read before a dark row replaces it.
        const QPalette light = QApplication::palette();
        // The windows are built in the palette of the desktop they start on.
        const auto rebuild = [] {
            forms::help().Unload();
            forms::Form1().Unload();
            forms::Form1().Show();
        };
        // Runs however the test ends, also when a failed check returns early, so the tests after
        // this one find the light palette again. The palette is set back before the windows are
        // rebuilt, since they take their colours from it as they are built.
        const auto restore = qScopeGuard([&] {
            if (dark) {
                QApplication::setPalette(light);
                rebuild();
            }
            forms::help().Unload();
        });
        if (dark) {
            // The two colours are the button's and the window's, and Qt derives the rest from
            // them. The texts, the base and the highlight are then set by hand.
            QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, QColor(0xf0, 0xf0, 0xf0));
            palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
            QApplication::setPalette(palette);
            rebuild();
            // Makes sure that the rebuilt form really is dark, or the dark rows would only repeat
            // the light ones.
            QCOMPARE(form()->Command1->palette().color(QPalette::Button), QColor(0x35, 0x35, 0x35));
        }
        QWidget* widget = nullptr;
        if (name == QLatin1String("help.Label5")) {
            forms::help().Show();
            widget = forms::help()->Label5;
        } else {
            // Looked up after the rebuild, as the earlier widgets went with the unloaded form.
            widget = control(name);
        }
        widget->window()->activateWindow();
        // hasFocus() can be true only in the active window, so this comes before the focus is set.
        QTRY_VERIFY(widget->window()->isActiveWindow());
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());

        // The colour the ring is seen against: the button colour for a push button, the widget's
        // own background role for the others. The contrast check and FocusRingColor must use the
        // same one.
        const QPalette::ColorRole under =
            qobject_cast<QPushButton*>(widget) ? QPalette::Button : widget->backgroundRole();
        const QColor ring = FocusRingColor(widget->palette(), under);
        QVERIFY2(ContrastRatio(ring, widget->palette().color(under)) >= 3.0, qPrintable(ring.name()));
        // grab() draws the widget into an image of its own, so a window lying over it on the
        // screen does not matter. The loops take their size from that image, not from the widget.
        const QImage image = widget->grab().toImage();
        const int w = image.width();
        const int h = image.height();
        // The two outermost rows and columns of pixels are the ring, whole.
        for (int x = 0; x < w; ++x) {
            for (const int y : {0, 1, h - 2, h - 1})
                QCOMPARE(image.pixelColor(x, y).name(), ring.name());
        }
        for (int y = 0; y < h; ++y) {
            for (const int x : {0, 1, w - 2, w - 1})
                QCOMPARE(image.pixelColor(x, y).name(), ring.name());
        }
        // Without the focus the ring is gone.
        widget->clearFocus();
        // The second pixel row at mid-width, which the loops above found to be part of the ring
        // while the focus was there.
        QVERIFY(widget->grab().toImage().pixelColor(w / 2, 1) != ring);
    }

    void enterOrSpacePressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        // The main Enter key and the one on the keypad have different codes in Qt, so each needs a
        // row.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void enterOrSpacePressesTheFocusedButton()
    {
        QFETCH(int, key);
        form()->activateWindow();
        QTRY_VERIFY(form()->isActiveWindow());
        form()->Text2->setText(QStringLiteral("kept.mp3"));
        form()->Command2->setFocus();
        // Must be in place before the key is sent, since the key opens the box it has to answer.
        // With "No" as the answer the text must survive, which shows that the press asks before it
        // clears anything.
        BoxAnswerer answerer(QMessageBox::No);
        QTest::keyClick(form()->Command2, Qt::Key(key));
        // Exactly one box: a key that pressed the button twice would fail here.
        QTRY_COMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("慎重选择清空"));
        QCOMPARE(form()->Text2->text(), QStringLiteral("kept.mp3"));
    }

    void enterInAnEmptyNameBoxAsksForAName()
    {
        form()->Text1->clear();
        form()->Text1->setFocus();
        BoxAnswerer answerer;
        // Enter in the name box leads to the same check as a click on "确定" with no name, whose
        // words unsearchableNamesAreRefused expects too.
        QTest::keyClick(form()->Text1, Qt::Key_Return);
        QTRY_COMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, QStringLiteral("歌曲名不能为空"));
        QVERIFY(form()->isVisible());
    }

    void picturesFillTheirBoxes()
    {
        for (Picture* picture : {form()->Image1, form()->Image2, form()->Image3}) {
            QVERIFY(!picture->Pixmap().isNull());
            // Compares what is on show with the picture's own pixmap stretched to the size of its
            // box. The share alike must be above 0.98, not exactly 1.
            const double alike =
                test::ShareAlike(test::Shown(picture), test::StretchedToBox(picture->Pixmap(), picture->size()), 90);
            QVERIFY2(alike > 0.98, qPrintable(picture->objectName() + QLatin1Char(' ') + QString::number(alike)));
        }
    }

    void playerStartsEmpty()
    {
        // Holds only while no test before this one gives the player a link; loading the audio
        // stack ahead of time must not set one.
        QVERIFY(form()->wm1->URL().isEmpty());
        QCOMPARE(form()->wm1->Volume(), 50);
        QCOMPARE(form()->wm1->State(), PlayState::Stopped);
    }

    void anyMouseButtonEmptiesText1_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers();
        QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers();
        QTest::newRow("middle with shift") << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void anyMouseButtonEmptiesText1()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        form()->Text1->setFocus();
        test::TypeText(form()->Text1, QStringLiteral("晴天"));
        QCOMPARE(form()->Text1->text(), QStringLiteral("晴天"));
        // Only the press is sent before the check, so the box has to empty on the press and not
        // wait for the release. The point lies inside the box, which is 241 by 33 pixels.
        QTest::mousePress(form()->Text1, button, modifiers, QPoint(200, 10));
        QVERIFY(form()->Text1->text().isEmpty());
        QTest::mouseRelease(form()->Text1, button, {}, QPoint(200, 10));
        // A right click may open the context menu, and a popup left open would take the input
        // meant for what follows.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        // Also the second press of a double click.
        form()->Text1->setText(QStringLiteral("稻香"));
        // Built by hand because QTest::mouseDClick sends an ordinary press first, which would
        // already have emptied the box and hidden what this event does.
        QMouseEvent secondPress(QEvent::MouseButtonDblClick, QPointF(200, 10),
                                form()->Text1->mapToGlobal(QPointF(200, 10)), button, button, modifiers);
        QApplication::sendEvent(form()->Text1, &secondPress);
        QVERIFY(form()->Text1->text().isEmpty());
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    }

    // 250000 times nine is 2,250,000 characters, while Chromium takes addresses of up to
    // 2,097,152. The words for this case must tell the user to shorten the name, not that it is
    // missing.
    void unsearchableNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty") << QString() << QStringLiteral("歌曲名不能为空");
        // Each "晴" is nine characters of the address: past the engine's
        // limit, which it would not load.
        QTest::newRow("longer than an address can be")
            << QStringLiteral("晴").repeated(250000) << QStringLiteral("歌曲名太长 请缩短后重试");
    }

    void unsearchableNamesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, said);
        form()->Text1->setText(name);
        // A value no search would produce, so the check near the end shows whether the refused
        // name touched the shared address.
        shared::SearchUrl = QStringLiteral("http://previous");
        BoxAnswerer answerer;
        QTest::mouseClick(form()->Command1, Qt::LeftButton);
        // Compared at once, without waiting: the box has been shown and answered by the time
        // mouseClick returns.
        QCOMPARE(answerer.Boxes().size(), 1u);
        QCOMPARE(answerer.Boxes().front().text, said);
        QCOMPARE(answerer.Boxes().front().title, AppTitle());
        QCOMPARE(answerer.Boxes().front().buttons, QStringList{QStringLiteral("确定")});
        QVERIFY(form()->isVisible());
        // The engine may already be in memory from typingANameGetsTheBrowserReady, but a refused
        // name must not load the browser window.
        QCOMPARE_NE(forms::Form2().State(), FormState::Loaded);
        QCOMPARE(shared::SearchUrl, QStringLiteral("http://previous"));
        // The name stays in the box, so that the user can shorten it instead of typing it again.
        QCOMPARE(form()->Text1->text(), name);
        // A null override cursor means that no waiting cursor is left behind by the refused
        // search.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

LUMIQO_GUI_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
