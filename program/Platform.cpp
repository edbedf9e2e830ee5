/*
 * Collects Qt's log messages in a queue while a PlatformOpening lives, then replays them in order
 * through the handler that was installed before it. Fatal messages skip the queue. The queue and
 * the saved handler are shared by the whole file, so only one PlatformOpening may exist at a time.
 */
#include "program/Platform.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace lumiqo {
namespace {

constexpr char kNoDisplay[] =
    "lumiqo：无法打开窗口：连接不到图形显示（请检查 DISPLAY 或 WAYLAND_DISPLAY；Wayland 需要 qt6-wayland）。\n";

// The one fatal message Qt gives when no platform could be opened.
constexpr char kNoPlatformMessage[] = "no Qt platform plugin could be initialized";

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    QByteArray function;
    QByteArray category;
    int line;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String(kNoPlatformMessage))) {
        SayNoDisplay();
        // Qt would abort; this is a plain failure to start, not a crash.
        std::_Exit(1);
    }
    // Qt aborts once a fatal message's handler returns, so a queued one would never be replayed.
    if (type == QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    const std::lock_guard<std::mutex> lock(heldMutex);
    // The context only lends its strings for this call, hence the copies. A null pointer becomes a
    // null QByteArray, which the replay turns back into nullptr.
    held.push_back({type, QByteArray(context.file), QByteArray(context.function), QByteArray(context.category),
                    context.line, text});
}

}  // namespace

PlatformOpening::PlatformOpening(PlatformChoice choice)
{
    // A null name leaves the environment untouched, and the destructor then removes nothing.
    if (const char* name = QtPlatformName(choice)) {
        qputenv("QT_QPA_PLATFORM", name);
        setPlatform_ = true;
    }
    previousHandler = qInstallMessageHandler(HoldMessage);
}

PlatformOpening::~PlatformOpening()
{
    // Restored before the replay, so that new messages are no longer queued.
    qInstallMessageHandler(previousHandler);
    if (setPlatform_)
        qunsetenv("QT_QPA_PLATFORM");
    std::vector<HeldMessage> messages;
    {
        // Swapped out under the lock but replayed without it, so a slow handler holds up no other
        // thread.
        const std::lock_guard<std::mutex> lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(), message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        previousHandler(message.type, context, message.text);
    }
}

void SayNoDisplay()
{
    std::fwrite(kNoDisplay, 1, std::strlen(kNoDisplay), stderr);
    std::fflush(stderr);
}

}  // namespace lumiqo
