// The help, tutorial and contact windows: how they open and close, their
// texts and geometry, and their pictures.
#include "app/WindowRegistry.h"
#include "tests/support/GuiTest.h"
#include "tests/support/WindowSystemEvents.h"
#include "ui/Forms.h"
#include "ui/controls/ClickableLabel.h"
#include "ui/controls/Picture.h"
#include "ui/info/QQ.h"
#include "ui/info/help.h"
#include "ui/info/kongjian.h"
#include "ui/info/weixin.h"
#include "ui/main/Form1.h"

#include <QAccessible>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lumiqo;

namespace {

// Turns layout units, fifteen to a pixel, into pixels. Each number is divided on its own and the
// rest is dropped: Px(2040, 840, 8895, 375) is QRect(136, 56, 593, 25), and a width of 5000
// becomes 333.
QRect Px(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// Unloads the four windows whether or not they are open, then delivers the pending deferred
// deletions. Without that last step a closed window could live on until the event loop got round
// to it, and a later test might still find it. Form1 is left out on purpose of its longer life:
// the tests share it.
void CloseAll()
{
    for (FormClass formClass : {FormClass::help, FormClass::kongjian, FormClass::QQ, FormClass::weixin})
        WindowRegistry::Reach(formClass).Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Form1 is shown once in initTestCase() and stays open for all tests, while the other windows are
// unloaded after each test and data row. Qt Test runs the slots in the order they are declared, so
// the test that closes Form1 has to remain the last one; a slot added after it would have no open
// main window to start from.
class InfoWindowsTest : public QObject {
    Q_OBJECT

private:
    Form1* main() { return &*forms::Form1(); }

private slots:
    void initTestCase()
    {
        forms::Form1().Show();
        QVERIFY(QTest::qWaitForWindowExposed(main()));
    }

    void cleanup() { CloseAll(); }

    // "picture" is the object name by which findChild() looks up the control. The form class
    // travels as an int, a type the test table can hold without registration, and is turned back
    // with FormClass(...). This pattern returns in the other tables.
    void picturesOfTheMainWindowOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("formClass");
        QTest::addColumn<QString>("caption");
        QTest::newRow("QQ") << "Image1" << int(FormClass::QQ) << QStringLiteral("添加QQ");
        QTest::newRow("WeChat") << "Image2" << int(FormClass::weixin) << QStringLiteral("添加微信");
        QTest::newRow("help") << "Image3" << int(FormClass::help) << QStringLiteral("帮助");
    }

    void picturesOfTheMainWindowOpenTheirWindows()
    {
        QFETCH(QString, picture);
        QFETCH(int, formClass);
        // The slot outlasts the window in it, so this reference stays good while the window is
        // closed and loaded again below.
        FormSlot& slot = WindowRegistry::Reach(FormClass(formClass));
        auto* image = main()->findChild<Picture*>(picture);
        QTest::mouseClick(image, Qt::LeftButton);
        QVERIFY(slot.IsLoaded());
        // Load() hands back the window that is already there, as the comparison after the second
        // click confirms. The QPointer turns null when that window is destroyed, which a plain
        // pointer would not show.
        QPointer<Form> first = slot.Load();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        QTEST(first->windowTitle(), "caption");
        // Having no parent makes it a window in its own right, which does not go away with Form1.
        QVERIFY(!first->parentWidget());
        QVERIFY(!first->isModal());
        // The main window stays as it was, and usable.
        QVERIFY(main()->isVisible());
        QVERIFY(main()->isEnabled());

        // A second click brings the same window to the front.
        main()->raise();
        main()->activateWindow();
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(slot.Load(), first.data());
        // Counts visible top-level windows with this title, which would also reveal a second one
        // that the slot knows nothing of. Each pass adds 0 or 1.
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += w->isVisible() && w->windowTitle() == first->windowTitle();
        QCOMPARE(shown, 1);
        // Activation is confirmed by the window system some time after the click, hence the retry.
        QTRY_VERIFY(first->isActiveWindow());

        // Closed and opened again: a fresh window in its first layout.
        first->close();
        // The pointer turns null only when the object is really gone, and that may happen after
        // close() has returned. Clicking earlier could meet the old window.
        QTRY_VERIFY(first.isNull());
        QTest::mouseClick(image, Qt::LeftButton);
        QVERIFY(slot.IsLoaded());
    }

    void f1OpensTheHelp()
    {
        main()->activateWindow();
        // A window shortcut in Qt fires only while its window is active, so the key press waits
        // for the activation.
        QTRY_VERIFY(main()->isActiveWindow());
        QTest::keyClick(main(), Qt::Key_F1);
        QTRY_VERIFY(forms::help().IsLoaded() && forms::help()->isVisible());
    }

    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<int>("formClass");
        QTest::newRow("help") << int(FormClass::help);
        QTest::newRow("tutorial") << int(FormClass::kongjian);
        QTest::newRow("QQ") << int(FormClass::QQ);
        QTest::newRow("WeChat") << int(FormClass::weixin);
    }

    void escapeClosesTheWindow()
    {
        QFETCH(int, formClass);
        FormSlot& slot = WindowRegistry::Reach(FormClass(formClass));
        slot.Show();
        QVERIFY(QTest::qWaitForWindowExposed(slot.Load()));
        // The key is sent only once the window is active, as it would be for a user pressing
        // Escape in it.
        QTRY_VERIFY(slot.Load()->isActiveWindow());
        QTest::keyClick(slot.Load(), Qt::Key_Escape);
        // Checked without a retry: handling the key must unload the window at once.
        QVERIFY(!slot.IsLoaded());
    }

    // The tutorial line answers assistive technology as it answers a click.
    void tutorialLineIsAButtonToAssistiveTechnology()
    {
        forms::help().Show();
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(forms::help()->Label5);
        // The control is drawn as a label, so the button role and the press action used below have
        // to be supplied for it specially.
        QCOMPARE(line->role(), QAccessible::Button);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("QQ空间添加背景音乐的方法 点击查看"));
        // Makes sure the tutorial is not open yet, so that its appearance below can only come from
        // the action.
        QVERIFY(!forms::kongjian().IsLoaded());
        line->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(forms::kongjian().IsLoaded() && forms::kongjian()->isVisible());
    }

    void helpLayout()
    {
        forms::help().Show();
        help* window = &*forms::help();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("帮助"));
        QCOMPARE(window->size(), QSize(658, 360));
        // Passes if either holds: the window has the maximise button, or no maximum size limits
        // it. It fails only for a window with neither.
        QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint ||
                window->maximumSize() == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The texts are compared to the character, including the single spaces between phrases and
        // the one at the end of Label1.
        const struct {
            const char* name;
            QString text;
            QRect rect;
        } labels[] = {
            {"Label1",
             QStringLiteral("获取音乐连接的方法：第一步搜索音乐 在弹出的窗口中的列表找到你想要的音乐 点击进去 "),
             Px(240, 480, 9375, 375)},
            {"Label2",
             QStringLiteral("第二步会进入试听页面 如果可以听 就点击选择完毕 如果不是自己想要的 请点击返回列表"),
             Px(2040, 840, 8895, 375)},
            {"Label3",
             QStringLiteral("第三步如果你点击了选择完毕 而且歌曲正确的话 软件会自动弹出第一个页面 并显示链接"),
             Px(2040, 1320, 7335, 255)},
            {"Label4",
             QStringLiteral("第四步你可以点击主页面上点击试听查看生成的链接是否可用 如果有音乐则说明连接成功"),
             Px(2040, 1680, 7335, 495)},
            {"Label5", QStringLiteral("QQ空间添加背景音乐的方法 点击查看"), Px(1200, 3840, 5175, 495)},
            {"Label6", QStringLiteral("作者：小鹿"), Px(7560, 4080, 1695, 375)},
            {"Label7", QStringLiteral("2016.2.4"), Px(7680, 4680, 2055, 375)},
            {"Label8", QStringLiteral("如有问题也可在主页面点击QQ微信图标添加二维码联系本人"),
             Px(2040, 2280, 4815, 375)},
            {"Label9", QStringLiteral("本软件调用的是酷我音乐库 如有版权问题请于本人联系"), Px(2040, 2640, 5055, 255)},
            {"Label10", QStringLiteral("本软件不做商业用途 以学习目的制作"), Px(2040, 3120, 4215, 375)},
        };
        for (const auto& expected : labels) {
            // Looked up by object name, so renaming a control breaks this test even if the window
            // looks the same. The name is passed as the message, since the loop would not
            // otherwise tell which label failed.
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(expected.name));
            QVERIFY2(label, expected.name);
            QCOMPARE(label->text(), expected.text);
            QCOMPARE(label->geometry(), expected.rect);
            // Only the tutorial line takes the focus, for its keys.
            QCOMPARE(label->focusPolicy(), label == window->Label5 ? Qt::StrongFocus : Qt::NoFocus);
            // Each text fits its box on one line.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), expected.name);
            // QFontInfo reports the font actually used, not the one asked for. The texts need a
            // family with Chinese glyphs, and the measured widths depend on it.
            QVERIFY2(QFontInfo(label->font()).family().contains(QLatin1String("CJK")), expected.name);
        }
        // font() returns the family that was requested. This name and the CJK family found in the
        // loop can therefore both be right for the same label.
        QCOMPARE(window->Label5->font().family(), QStringLiteral("宋体"));
        QCOMPARE(window->Label5->font().pointSizeF(), 14.25);
        QCOMPARE(window->Label5->font().weight(), QFont::Bold);
        QCOMPARE(window->Label10->font().pointSizeF(), 10.5);
        QCOMPARE(window->Label10->font().weight(), QFont::Normal);
        // The same credit as the main window's.
        QCOMPARE(window->Label6->text(), main()->Label3->text());
        test::SaveScreenshot(window, QStringLiteral("help-window"));
    }

    void resizingMovesNothing_data()
    {
        QTest::addColumn<int>("formClass");
        QTest::newRow("help") << int(FormClass::help);
        QTest::newRow("kongjian") << int(FormClass::kongjian);
    }

    void resizingMovesNothing()
    {
        QFETCH(int, formClass);
        FormSlot& slot = WindowRegistry::Reach(FormClass(formClass));
        slot.Show();
        Form* window = slot.Load();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<QRect> before;
        // The search goes down through all levels, so controls inside frames are included. The
        // list is kept and used again after the resizing, so that controls[i] and before[i] belong
        // together.
        const QList<QWidget*> controls = window->findChildren<QWidget*>();
        for (QWidget* control : controls)
            before << control->geometry();
        window->resize(window->width() + 300, window->height() + 200);
        // The help window starts 658 pixels wide and passes 900 only when it has grown to 958.
        QTRY_VERIFY(window->width() > 900);
        // Maximised as a window manager does it, which the headless display
        // has none of: the state, then the screen's whole work area.
        const QRect workArea = window->screen()->availableGeometry();
        test::SendWindowState(window->windowHandle(), Qt::WindowMaximized);
        test::SendGeometry(window->windowHandle(), workArea);
        // Shows that the simulated events took effect; if they had not, the unchanged positions
        // below would say little about a maximised window.
        QVERIFY(window->isMaximized());
        QCOMPARE(window->size(), workArea.size());
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }

    void helpOpensTheTutorialThatOutlivesIt()
    {
        forms::help().Show();
        help* window = &*forms::help();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A click on an ordinary label comes first and must open nothing, so that the tutorial can
        // be credited to Label5 alone.
        QTest::mouseClick(window->Label1, Qt::LeftButton);
        QVERIFY(!forms::kongjian().IsLoaded());
        QTest::mouseClick(window->Label5, Qt::LeftButton);
        QVERIFY(forms::kongjian().IsLoaded());
        QPointer<kongjian> tutorial = &*forms::kongjian();
        QVERIFY(QTest::qWaitForWindowExposed(tutorial));
        // A second click while the tutorial is open must reuse it, not replace it.
        QTest::mouseClick(window->Label5, Qt::LeftButton);
        QCOMPARE(&*forms::kongjian(), tutorial.data());
        // The tutorial must not belong to the help window: if it were its child, closing and
        // destroying the help window would take it along and the pointer would turn null.
        window->close();
        QVERIFY(tutorial);
        QVERIFY(tutorial->isVisible());
    }

    void tutorialLayout()
    {
        forms::kongjian().Show();
        kongjian* window = &*forms::kongjian();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("QQ空间添加音乐的方法 3步"));
        QCOMPARE(window->size(), QSize(1018, 555));
        QCOMPARE(window->Label2->text(),
                 QStringLiteral("把链接复制进来 下面的歌曲名 和歌手名随便填一下 点击添加就行了"));
        QCOMPARE(window->Label2->geometry(), Px(9960, 4080, 4575, 1335));
        QCOMPARE(window->Label1->text(), QStringLiteral("就是这么简单 添加QQ空间背景音乐"));
        QCOMPARE(window->Label1->geometry(), Px(8880, 6240, 5895, 1575));
        for (QLabel* label : {window->Label1, window->Label2}) {
            // Colour, weight and font family are common to both notes; the point sizes differ and
            // are checked after the loop.
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QCOMPARE(label->font().weight(), QFont::Bold);
            QVERIFY(QFontInfo(label->font()).family().startsWith(QLatin1String("AR PL")));
            // The whole text fits its box.
            const QRect needed =
                label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 2000), Qt::TextWordWrap, label->text());
            QVERIFY2(needed.height() <= label->height(), qPrintable(label->objectName()));
        }
        QCOMPARE(window->Label2->font().pointSizeF(), 15.75);
        QCOMPARE(window->Label1->font().pointSizeF(), 26.25);
        // Natural size: one picture pixel to one screen pixel.
        QCOMPARE(window->Image1->geometry(), QRect(56, 72, 300, 123));
        QCOMPARE(window->Image3->geometry(), QRect(536, 48, 467, 328));
        // The box and the picture differ in size here: Px gives 523 by 253 pixels, while the
        // picture has 891 by 261.
        QCOMPARE(window->Image2->geometry(), Px(0, 3720, 7845, 3795));
        QCOMPARE(window->Image2->Pixmap().size(), QSize(891, 261));
        const QImage natural = test::Shown(window->Image1);
        // Both images are brought to the same pixel format before they are compared. A share of
        // 1.0 asks for every pixel to match, which no scaled picture would reach.
        QCOMPARE(test::ShareAlike(natural, window->Image1->Pixmap().toImage().convertToFormat(QImage::Format_RGB32)),
                 1.0);
        test::SaveScreenshot(window, QStringLiteral("tutorial-window"));
    }

    void noteIsTransparentOverTheScreenshot()
    {
        forms::kongjian().Show();
        kongjian* window = &*forms::kongjian();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = window->Label2->geometry();
        // The same area is grabbed with the note and without it. Everything else in the window
        // stays the same, so any difference between the two images comes from the note.
        const QImage withNote = window->grab(area).toImage();
        window->Label2->hide();
        const QImage screenshotOnly = window->grab(area).toImage();
        window->Label2->show();
        // Between the letters the screenshot shows through; the letters differ.
        const double alike = test::ShareAlike(withNote, screenshotOnly);
        // Both limits matter. A note with a filled background would change nearly all pixels and
        // fall below 0.6; a note that was not drawn at all would leave the images equal and exceed
        // 0.99.
        QVERIFY2(alike > 0.6 && alike < 0.99, qPrintable(QString::number(alike)));
        // The screenshot really is there, not the window's plain background.
        const QColor background = window->palette().color(QPalette::Window);
        QVERIFY(screenshotOnly.pixelColor(area.width() / 2, 2) != background);
    }

    // The note is laid over an empty part of the step-3 screenshot: under its
    // box the picture holds nothing but the dialog's plain background.
    void noteCoversNothingOfTheScreenshot()
    {
        forms::kongjian().Show();
        kongjian* window = &*forms::kongjian();
        // Works on the picture itself and not on a grab of the window, because in a grab the
        // note's own letters would count as marks.
        const QImage picture = window->Image3->Pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // Moves the note's box from window to picture coordinates, which works because the picture
        // is shown at one pixel to one. The box at (664, 272), less the picture's position (536,
        // 48), starts at (128, 224). The "&" cuts off whatever lies outside the picture.
        const QRect under = window->Label2->geometry().translated(-window->Image3->pos()) & picture.rect();
        // Without this an empty overlap would pass: the loops would visit no pixel and find
        // nothing marked.
        QVERIFY(under.height() > 40);
        // The colour taken as plain background is sampled three pixels in from the lower right
        // corner, so that corner of the picture has to stay free of controls.
        const QColor background = picture.pixelColor(picture.width() - 3, picture.height() - 3);
        int marked = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence
        // "<=" in both loops.
        for (int y = under.top(); y <= under.bottom(); ++y) {
            for (int x = under.left(); x <= under.right(); ++x) {
                // The differences of the three channels are added up: 8 + 9 + 10 = 27 still passes
                // as noise, while 11 in each gives 33 and counts as a mark.
                const QColor c = picture.pixelColor(x, y);
                // JPEG leaves a little noise round edges; a control is far more.
                marked += qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                              qAbs(c.blue() - background.blue()) >
                          30;
            }
        }
        QVERIFY2(marked == 0, qPrintable(QStringLiteral("%1 pixels under the note").arg(marked)));
    }

    // "frame" is measured in the window and "image" inside the frame. The QQ picture of 584 by 596
    // pixels goes into a box of 333 by 333, so its proportions change slightly.
    void contactWindows_data()
    {
        QTest::addColumn<int>("formClass");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("frameCaption");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("image");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("QQ") << int(FormClass::QQ) << QSize(393, 382) << QStringLiteral("二维码加QQ")
                            << Px(0, 0, 5775, 5655) << Px(360, 480, 5000, 5000) << QSize(584, 596);
        QTest::newRow("weixin") << int(FormClass::weixin) << QSize(407, 380) << QStringLiteral("二维码加微信")
                                << Px(240, 0, 5655, 5535) << Px(240, 360, 5000, 5000) << QSize(499, 490);
    }

    void contactWindows()
    {
        QFETCH(int, formClass);
        FormSlot& slot = WindowRegistry::Reach(FormClass(formClass));
        slot.Show();
        Form* window = slot.Load();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTEST(window->size(), "client");
        // Equal limits mean that the window cannot be resized at all; the missing minimise and
        // maximise buttons go with that.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        auto* frame = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QTEST(frame->title(), "frameCaption");
        QTEST(frame->geometry(), "frame");
        // Searched for inside the frame, so the picture has to be the frame's descendant, which
        // also keeps its coordinates relative to the frame.
        auto* image = frame->findChild<Picture*>(QStringLiteral("Image1"));
        QTEST(image->geometry(), "image");
        QTEST(image->Pixmap().size(), "picture");
        // The picture fills its box, stretched.
        QVERIFY(test::ShareAlike(test::Shown(image), test::StretchedToBox(image->Pixmap(), image->size())) > 0.95);
        test::SaveScreenshot(window, window->objectName() + QStringLiteral("-window"));
    }

    void qrCodesDecode()
    {
        QTemporaryDir dir;
        for (const QString& name : {QStringLiteral("qq-code.jpg"), QStringLiteral("wechat-code.jpg")}) {
            const QString path = dir.filePath(name);
            // The codes are compiled in as Qt resources, which another program cannot open by
            // their ":/" path. The copies go into a temporary directory that is removed, with its
            // files, when "dir" goes out of scope.
            QVERIFY(QFile::copy(QStringLiteral(":/pictures/") + name, path));
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), path});
            // False as well when zbarimg cannot be started, so the test needs that program
            // installed. The output is read only after it has ended and is then complete.
            QVERIFY(zbar.waitForFinished(10000));
            const QString decoded = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
            // The message carries the file name and what was decoded, since both codes go through
            // the same loop.
            QVERIFY2(decoded.startsWith(QStringLiteral("Lumiqo")), qPrintable(name + QLatin1String(": ") + decoded));
        }
    }

    // Last: closes the main window, as a user would before the help window.
    void applicationEndsWithTheLastWindow()
    {
        // The spy is set up before any window closes. Closing Form1 while the help window is open
        // must not raise the signal; closing the help window, the last one, must raise it exactly
        // once.
        QSignalSpy ended(&WindowRegistry::Instance(), &WindowRegistry::AllUnloaded);
        forms::help().Show();
        main()->close();
        QVERIFY(!forms::Form1().IsLoaded());
        QVERIFY(forms::help()->isVisible());
        QCOMPARE(ended.count(), 0);
        forms::help()->close();
        QCOMPARE(ended.count(), 1);
    }
};

// The moc output is included after this line because the class is defined in this source file and
// not in a header.
LUMIQO_GUI_TEST_MAIN(InfoWindowsTest)
#include "InfoWindowsTest.moc"
