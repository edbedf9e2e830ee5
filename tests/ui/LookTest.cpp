// How the windows look under the desktop's palettes and fonts: frame lines
// that show on a light and on a dark ground, windows that turn dark with the
// desktop's colour scheme, and controls in the windows' font whatever font
// the desktop's theme gives their kind.
#include "app/MessageBox.h"
#include "app/WindowRegistry.h"
#include "tests/support/GuiTest.h"
#include "ui/Forms.h"
#include "ui/controls/ClickableLabel.h"
#include "ui/info/help.h"
#include "ui/main/Form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

using namespace lumiqo;

namespace {

// WCAG relative luminance and contrast ratio.
double Luminance(QColor colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The default light palette, and a dark one as GNOME's dark style gives it to
// Qt: its mid is darker than the window, as a light palette's is.
QPalette LightPalette()
{
    QPalette palette(QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Mid, QColor(0xb8, 0xb8, 0xb8));
    return palette;
}

QPalette DarkPalette()
{
    QPalette palette(QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::Mid, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Dark, QColor(0x21, 0x21, 0x21));
    return palette;
}

bool IsDark(QColor colour) { return Luminance(colour) < 0.1; }

// The colour most pixels of a window's edge have, all round it: its ground
// (inside, a QR code may cover most of the window).
QColor Ground(QWidget* window)
{
    const QImage shot = window->grab().toImage();
    constexpr int kBand = 4;
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (x < kBand || y < kBand || x >= shot.width() - kBand || y >= shot.height() - kBand)
                ++counts[shot.pixel(x, y)];
        }
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// The ground is dark and every line of text on it light enough to read; the
// layout's own coloured lines (kongjian's red) keep their colour.
void VerifyDarkAndReadable(QWidget* window)
{
    const QColor ground = Ground(window);
    QVERIFY2(IsDark(ground), qPrintable(window->objectName() + QStringLiteral(": ground ") + ground.name()));
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->testAttribute(Qt::WA_SetPalette))
            continue;
        const QColor text = label->palette().color(label->foregroundRole());
        QVERIFY2(Contrast(text, ground) >= 4.5,
                 qPrintable(QStringLiteral("%1 %2: text %3 on %4")
                                .arg(window->objectName(), label->objectName(), text.name(), ground.name())));
    }
}

// The stand-in desktop portal a run may have (tests/support/desktop-portal):
// the scheme it reports can be changed, and the theme hears of it as from
// the real portal.
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
constexpr uint kPreferDark = 1;
constexpr uint kPreferLight = 2;

bool HasStandInPortal()
{
    // Only a look for the name: asking would start a real portal where the
    // bus can.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal);
}

QDBusMessage CallPortal(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"), interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

bool SetPortalScheme(uint scheme)
{
    return CallPortal(QStringLiteral("org.lumiqo.TestPortal"), QStringLiteral("SetColorScheme"), {scheme}).type() ==
           QDBusMessage::ReplyMessage;
}

uint PortalScheme()
{
    const QDBusMessage reply =
        CallPortal(QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadOne"),
                   {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")});
    return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

private:
    QPalette startPalette_;

private slots:
    void initTestCase()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // Under a stand-in portal that prefers dark the run starts dark, once
        // the theme has heard from the portal, a moment after start.
        if (HasStandInPortal() && PortalScheme() == kPreferDark)
            QTRY_COMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Dark);
#endif
        startPalette_ = QApplication::palette();
    }

    void cleanup()
    {
        QApplication::setPalette(startPalette_);
        WindowRegistry::Reach(FormClass::help).Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void controlsTakeTheirWindowsFont_data()
    {
        QTest::addColumn<int>("formClass");
        QTest::newRow("Form1") << int(FormClass::Form1);
        QTest::newRow("kongjian") << int(FormClass::kongjian);
        QTest::newRow("QQ") << int(FormClass::QQ);
        QTest::newRow("weixin") << int(FormClass::weixin);
    }

    // Every control of every window either has the font its layout gives it
    // or its window's, the application's: none has the font the desktop's
    // theme gives its kind.
    void controlsTakeTheirWindowsFont()
    {
        QFETCH(int, formClass);
        FormSlot& slot = WindowRegistry::Reach(FormClass(formClass));
        slot.Show();
        Form* window = slot.Load();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList layoutFamilies = {QStringLiteral("宋体"), QStringLiteral("幼圆"), QStringLiteral("隶书"),
                                            QStringLiteral("楷体"), QStringLiteral("方正舒体")};
        const QRegularExpression layoutName(QStringLiteral("^(Label|Command|Frame)[0-9]+$"));
        int checked = 0;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // The layout's own controls, by their names; the player's inner
            // parts size their text from the window's font themselves.
            if (!layoutName.match(control->objectName()).hasMatch())
                continue;
            ++checked;
            if (!layoutFamilies.contains(control->font().family()))
                QVERIFY2(control->font() == window->font(),
                         qPrintable(control->objectName() + QStringLiteral(": ") + control->font().toString()));
        }
        QVERIFY(checked > 0);
        QCOMPARE(window->font(), QApplication::font());
        if (FormClass(formClass) != FormClass::Form1)
            slot.Unload();
    }

    // A message box's text and buttons in the windows' font too.
    void messageBoxTakesTheWindowsFont()
    {
        QStringList others;
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            QTRY_VERIFY(box = QApplication::activeModalWidget());
            for (QWidget* part : box->findChildren<QWidget*>()) {
                if ((qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part)) &&
                    part->font() != QApplication::font())
                    others.append(part->objectName() + QStringLiteral(" ") + part->font().toString());
            }
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("慎重选择清空"), vbYesNo, QStringLiteral("警告")), vbYes);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral(", "))));
    }

    // The help window's lines in the window's font, one line each, none
    // running into another, whatever the desktop's theme would give labels
    // (look_gtk_dark_tests: GTK's theme, whose interface font is wider).
    void helpLinesKeepToTheirRows()
    {
        forms::help().Show();
        help* window = &*forms::help();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 10);
        QList<QRect> drawn;
        for (QLabel* label : labels) {
            const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                                 Qt::TextWordWrap | Qt::AlignLeft, label->text());
            // One line each, as the layout was drawn.
            QVERIFY2(text.height() < 2 * label->fontMetrics().height(), qPrintable(label->objectName()));
            // What shows of it: a label cuts its text off at its height.
            drawn.append(text.translated(label->pos()) & label->geometry());
        }
        for (int i = 0; i < drawn.size(); ++i) {
            for (int j = i + 1; j < drawn.size(); ++j) {
                QVERIFY2(!drawn[i].intersects(drawn[j]),
                         qPrintable(labels[i]->objectName() + QStringLiteral(" runs into ") + labels[j]->objectName()));
            }
        }
        // The lines with no font of their own have the window's.
        for (QLabel* label : labels) {
            if (label != window->Label5 && label != window->Label10)
                QCOMPARE(label->font(), window->font());
        }
        QCOMPARE(window->font(), QApplication::font());
        QCOMPARE(QFontInfo(window->font()).pointSizeF(), 9.0);
    }

    void frameLinesStandOutFromTheirGround_data()
    {
        QTest::addColumn<bool>("switched");
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("as started") << false << QPalette();
        QTest::newRow("switched to light") << true << LightPalette();
        QTest::newRow("switched to dark") << true << DarkPalette();
    }

    // Read off the screen: the bottom line of each frame of the main window
    // against the ground just below it, in the palette the desktop gave at
    // start (look_gtk_dark_tests starts in GNOME's dark style,
    // look_gnome_tests in the palette of Qt's GNOME theme), and after a
    // switch while the window is open.
    void frameLinesStandOutFromTheirGround()
    {
        QFETCH(bool, switched);
        QFETCH(QPalette, palette);
        forms::Form1().Show();
        Form1* window = &*forms::Form1();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (switched)
            QApplication::setPalette(palette);
        else
            palette = startPalette_;
        const bool light =
            palette.color(QPalette::Window).lightness() > palette.color(QPalette::WindowText).lightness();
        const QColor ground = palette.color(QPalette::Window);
        for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
            const QPoint below = frame->mapTo(window, QPoint(frame->width() / 2, frame->height()));
            // Column through the middle of the frame's bottom edge.
            QColor line;
            QColor under;
            QTRY_VERIFY2_WITH_TIMEOUT(
                [&] {
                    const QImage shot = window->grab().toImage();
                    line = shot.pixelColor(below - QPoint(0, 1));
                    under = shot.pixelColor(below + QPoint(0, 1));
                    return under == ground;
                }(),
                qPrintable(frame->objectName()), 5000);
            const double contrast = Contrast(line, under);
            QVERIFY2(contrast >= 1.6, qPrintable(QStringLiteral("%1: line %2 on %3, contrast %4")
                                                     .arg(frame->objectName(), line.name(), under.name())
                                                     .arg(contrast)));
            // The light look stays as it was drawn.
            if (light && palette.color(QPalette::Window) == LightPalette().color(QPalette::Window))
                QCOMPARE(line, LightPalette().color(QPalette::Mid));
        }
    }

    // Under a desktop whose scheme is dark (look_gnome_dark_tests: Qt's GNOME
    // theme, which keeps a light palette, and a stand-in portal that prefers
    // dark) every window and message box is dark, and turns light and dark
    // again with the desktop.
    void windowsFollowTheDesktopsColourScheme()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QSKIP("Qt before 6.5 knows no colour scheme of the desktop");
#else
        if (!HasStandInPortal() || !SetPortalScheme(kPreferDark))
            QSKIP("needs the stand-in desktop portal (look_gnome_dark_tests)");
        QTRY_COMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Dark);
        forms::Form1().Show();
        Form1* main = &*forms::Form1();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        for (FormClass formClass :
             {FormClass::Form1, FormClass::help, FormClass::kongjian, FormClass::QQ, FormClass::weixin}) {
            FormSlot& slot = WindowRegistry::Reach(formClass);
            slot.Show();
            Form* window = slot.Load();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            VerifyDarkAndReadable(window);
            if (QTest::currentTestFailed())
                return;
            if (formClass != FormClass::Form1)
                slot.Unload();
        }
        bool boxChecked = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            QTRY_VERIFY(box = QApplication::activeModalWidget());
            QVERIFY(QTest::qWaitForWindowExposed(box));
            VerifyDarkAndReadable(box);
            boxChecked = !QTest::currentTestFailed();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        MsgBox(QStringLiteral("慎重选择清空"), vbYesNo, QStringLiteral("警告"));
        QVERIFY(boxChecked);

        // The desktop turns light: the theme's own palette again, and back.
        QVERIFY(SetPortalScheme(kPreferLight));
        QTRY_VERIFY(!IsDark(Ground(main)));
        QCOMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Light);
        QVERIFY(!IsDark(QApplication::palette().color(QPalette::Window)));
        QVERIFY(SetPortalScheme(kPreferDark));
        QTRY_VERIFY(IsDark(Ground(main)));
        VerifyDarkAndReadable(main);
        QCOMPARE(QApplication::palette(), startPalette_);
#endif
    }

    // A palette set by hand is kept whatever the desktop's scheme does.
    void aPaletteSetByHandOutlastsTheScheme()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QSKIP("Qt before 6.5 knows no colour scheme of the desktop");
#else
        if (!HasStandInPortal() || !SetPortalScheme(kPreferDark))
            QSKIP("needs the stand-in desktop portal (look_gnome_dark_tests)");
        QTRY_COMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Dark);
        QApplication::setPalette(LightPalette());
        QVERIFY(SetPortalScheme(kPreferLight));
        QTRY_COMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Light);
        QVERIFY(SetPortalScheme(kPreferDark));
        QTRY_COMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window), LightPalette().color(QPalette::Window));
        QCOMPARE(QApplication::palette().color(QPalette::WindowText), LightPalette().color(QPalette::WindowText));
#endif
    }

    // What every window looks like, for a person to look at.
    void screenshots()
    {
        for (FormClass formClass :
             {FormClass::Form1, FormClass::help, FormClass::kongjian, FormClass::QQ, FormClass::weixin}) {
            FormSlot& slot = WindowRegistry::Reach(formClass);
            slot.Show();
            Form* window = slot.Load();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            test::SaveScreenshot(window, QStringLiteral("look-") + window->objectName());
            if (formClass != FormClass::Form1)
                slot.Unload();
        }
        QWidget* box = nullptr;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(box = QApplication::activeModalWidget());
            QVERIFY(QTest::qWaitForWindowExposed(box));
            test::SaveScreenshot(box, QStringLiteral("look-message-box"));
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            QVERIFY(messageBox);
            messageBox->button(QMessageBox::Yes)->click();
        });
        MsgBox(QStringLiteral("慎重选择清空"), vbYesNo, QStringLiteral("警告"));
        QVERIFY(box);
    }
};

LUMIQO_GUI_TEST_MAIN(LookTest)

#include "LookTest.moc"
