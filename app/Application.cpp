#include "app/Application.h"

#include "app/Failure.h"
#include "app/Locale.h"
#include "platform/display/DisplaySelection.h"

#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <exception>
#include <new>

namespace lumiqo {
namespace {

// Qt holds a style sheet given with -stylesheet as "file:///" and the path
// as written; its text is needed to add to it.
QString UserStyleSheet(const QString& sheet)
{
    const QLatin1String filePrefix("file:///");
    if (!sheet.startsWith(filePrefix))
        return sheet;
    QFile file(sheet.mid(filePrefix.size()));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("无法读取样式表 %s", qPrintable(file.fileName()));
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// A frame's line: the window's colour moved this share of the way towards
// its text's. On the light ground it is the grey the frames were drawn in
// (#b8b8b8 on #efefef); on a dark ground it turns lighter than the ground
// where the palette's own mid, darker still, would all but vanish.
constexpr double kFrameLineShare = 0.23;

QColor FrameLine(const QPalette& palette)
{
    const QColor ground = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    auto towards = [](int from, int to) { return qRound(from + (to - from) * kFrameLineShare); };
    return QColor(towards(ground.red(), text.red()), towards(ground.green(), text.green()),
                  towards(ground.blue(), text.blue()));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
bool IsLight(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() > palette.color(QPalette::WindowText).lightness();
}
#endif

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt reads and writes text as UTF-8 whatever the locale; the X library
    // converts window titles for older window managers (WM_NAME) in the
    // locale's own encoding. Under a locale that is not UTF-8 ("C", say) the
    // two disagree and the title is garbled, so characters are UTF-8 here.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // No display name: Qt would append it to every window title.
    setApplicationName(QStringLiteral("Lumiqo"));
    // Docks and task bars match the windows (class "Lumiqo") to the desktop
    // entry and its icon by this name.
    setDesktopFileName(QStringLiteral("org.lumiqo.Lumiqo"));
    InstallChineseLocale(*this);
    // The application ends when no window is loaded, not when none is visible:
    // the main window hides while the selection window is being opened.
    setQuitOnLastWindowClosed(false);
    userStyleSheet_ = UserStyleSheet(styleSheet());
    ApplyStyleSheet();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Qt's theme for a GNOME session learns the scheme from the desktop
    // portal after start, and may change it at any time.
    connect(styleHints(), &QStyleHints::colorSchemeChanged, this, &Application::FollowColorScheme);
    FollowColorScheme();
#endif
    display_selection::WatchFromStart();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
void Application::FollowColorScheme()
{
    // A palette someone else set (the user, a test) is theirs to keep.
    const bool ours = testAttribute(Qt::AA_SetPalette) && palette() == darkPalette_;
    if (testAttribute(Qt::AA_SetPalette) && !ours)
        return;
    if (styleHints()->colorScheme() == Qt::ColorScheme::Dark) {
        // Some themes say the desktop is dark and still give a light palette
        // (GNOME's on Qt 6.8); one that gives a dark palette keeps it.
        // The style's own palette for a dark scheme (Fusion gives one); a
        // style that has none leaves the theme's.
        const QPalette dark = style()->standardPalette();
        if (!ours && IsLight(palette()) && !IsLight(dark)) {
            setPalette(dark);
            // As Qt holds it, to know it again.
            darkPalette_ = palette();
        }
    } else if (ours) {
        // A palette that sets no role gives the theme's back.
        setPalette(QPalette());
    }
}
#endif

void Application::ApplyStyleSheet()
{
    // Frames as the layouts were drawn: the caption sits on the top border
    // line, so a control 16 pixels down is clear of it. The user's own style
    // sheet (-stylesheet) comes after it, so that its rules win where both
    // speak. A sheet takes its colours when it is set, so it is set again
    // when the palette changes (the desktop turning dark, say).
    const QString sheet = QStringLiteral(
                              "QGroupBox { border: 1px solid %1; margin-top: 7px; }"
                              "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                              " background-color: palette(window); }\n")
                              .arg(FrameLine(palette()).name()) +
                          userStyleSheet_;
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange)
        ApplyStyleSheet();
    return QApplication::event(event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        RaiseFailure(kOutOfMemory, QStringLiteral("内存溢出"));
    } catch (const std::exception& e) {
        RaiseFailure(kUnexpectedFailure, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        RaiseFailure(kUnexpectedFailure, QStringLiteral("未知错误"));
    }
}

}  // namespace lumiqo
