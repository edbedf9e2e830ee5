#include "tests/wayland/BoxAnswer.h"

#include "tests/wayland/BoxPlaces.h"
#include "tests/wayland/Probe.h"
#include "tests/wayland/TitleCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace lumiqo::probe {
namespace {

// A dialog's frame: a title and a close button, neither minimise nor
// maximise asked for (a compositor or window manager that decorates goes by
// these; the frame Qt 6.4 draws itself on Wayland shows all three buttons
// whatever they say).
bool DialogHints(const QMessageBox& box)
{
    const Qt::WindowFlags flags = box.windowHandle()->flags();
    Say(QStringLiteral("box \"%1\" flags: 0x%2").arg(box.windowTitle()).arg(uint(flags), 0, 16));
    return (flags & Qt::WindowType_Mask) == Qt::Dialog && flags.testFlag(Qt::WindowTitleHint) &&
           flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}

}  // namespace

SeenBox Answer(QPushButton* opener, QMessageBox::StandardButton press, const Watch& watch)
{
    SeenBox seen;
    QTimer answer;
    QElapsedTimer shown;
    std::optional<BoxOnScreen> looking;
    std::optional<FirstSight> first;
    if (watch.screen && watch.overMain)
        first.emplace(*watch.screen, opener->window());
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        if (looking) {
            if (!looking->Look())
                return;
            answer.stop();
            if (seen.frameDrawnByQt && looking->Seen().box)
                seen.titleBar = TitleBar(looking->Shot(), *looking->Seen().box, box->windowHandle()->frameMargins());
            Say(QStringLiteral("box \"%1\" standing: %2").arg(box->windowTitle(), looking->Seen().Said()));
            if (first) {
                // Over the main window from its first frame on, and where it stays.
                Say(QStringLiteral("box \"%1\" first frame: %2").arg(box->windowTitle(), first->Seen().Said()));
                seen.overMain = first->Seen().Over() && looking->Seen().Over();
                if (!seen.overMain)
                    Say(QStringLiteral("box \"%1\" does not lie over the main window").arg(box->windowTitle()));
            } else {
                seen.overMain = true;
            }
            if (!watch.shotsDir.isEmpty())
                looking->Keep(watch.shotsDir);
            box->button(press)->click();
            return;
        }
        // The box comes up active, so that Enter answers it; a box that never
        // does is answered all the same, and told.
        if (!shown.isValid())
            shown.start();
        seen.active = box->isActiveWindow();
        if (!seen.active && shown.elapsed() < kTimeoutMs)
            return;
        if (!seen.active)
            Say(QStringLiteral("box \"%1\" never became active").arg(box->text()));
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.frameDrawnByQt = FrameDrawnByQt(*box->windowHandle());
        seen.dialogHints = DialogHints(*box);
        if (watch.screen) {
            // Answered once it has been seen where it stays.
            looking.emplace(*watch.screen, *box, watch.overMain ? opener->window() : nullptr);
            return;
        }
        answer.stop();
        seen.overMain = true;
        box->button(press)->click();
    });
    answer.start(50);
    // The box runs its own loop: the click returns once it is answered.
    QTest::mouseClick(opener, Qt::LeftButton);
    answer.stop();
    Say(QStringLiteral("box: ") + seen.text);
    return seen;
}

}  // namespace lumiqo::probe
