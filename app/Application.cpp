#include "app/Application.h"

#include "app/DisplaySelection.h"
#include "app/Failure.h"
#include "app/Locale.h"

#include <QFile>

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
    // Frames as the layouts were drawn: the caption sits on the top border
    // line, so a control 16 pixels down is clear of it. The user's own style
    // sheet (-stylesheet) comes after it, so that its rules win where both
    // speak.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 7px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                                 " background-color: palette(window); }\n") +
                  UserStyleSheet(styleSheet()));
    display_selection::WatchFromStart();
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
