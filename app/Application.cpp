#include "app/Application.h"

#include "app/Failure.h"
#include "app/MessageBox.h"

#include <exception>
#include <new>

namespace lumiqo {
namespace {

// Numbers for failures that were not raised as a Failure of our own.
constexpr int kOutOfMemory = 7;
constexpr int kUnexpectedFailure = 5;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Lumiqo"));
    setApplicationDisplayName(AppTitle());
    // The application ends when no window is loaded, not when none is visible:
    // the main window hides while the selection window is being opened.
    setQuitOnLastWindowClosed(false);
    // Frames as the layouts were drawn: the caption sits on the top border
    // line, so a control 16 pixels down is clear of it.
    setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 7px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                       " background-color: palette(window); }"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure& failure) {
        Fail(failure.number(), failure.description());
    } catch (const std::bad_alloc&) {
        Fail(kOutOfMemory, QStringLiteral("内存溢出"));
    } catch (const std::exception& e) {
        Fail(kUnexpectedFailure, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Fail(kUnexpectedFailure, QStringLiteral("未知错误"));
    }
    return false;
}

void Application::Fail(int number, const QString& description)
{
    static bool failing = false;
    if (!failing) {
        failing = true;
        MsgBox(QStringLiteral("运行时错误 '%1':\n\n%2").arg(number).arg(description));
    }
    QCoreApplication::exit(kFailureExitCode);
}

}  // namespace lumiqo
