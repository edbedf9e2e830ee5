#include "tests/wayland/BoxPlaces.h"

#include "tests/support/Likeness.h"
#include "tests/wayland/Probe.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace lumiqo::probe {
namespace {

using test::FindPart;

// Where the window's inside lies in the shot, found by the picture of one
// of its widgets that take no focus (their looks do not change with it),
// tried in turn: a box over the window hides some of them.
std::optional<QRect> FindWindow(const QImage& shot, QWidget* window)
{
    const QImage drawn = window->grab().toImage();
    QList<QWidget*> parts = window->findChildren<QWidget*>();
    for (QWidget* part : parts) {
        if (!part->isVisible() || part->focusPolicy() != Qt::NoFocus || part->width() < 16 || part->height() < 8 ||
            !part->findChildren<QWidget*>().isEmpty())
            continue;
        const QRect inside(part->mapTo(window, QPoint(0, 0)), part->size());
        if (const std::optional<QPoint> at = FindPart(shot, drawn.copy(inside)))
            return QRect(*at - inside.topLeft(), window->size());
    }
    return std::nullopt;
}

}  // namespace

QString Places::Said() const
{
    const auto where = [](const std::optional<QRect>& at) {
        return at ? QStringLiteral("%1,%2 %3x%4").arg(at->x()).arg(at->y()).arg(at->width()).arg(at->height())
                  : QStringLiteral("not found");
    };
    return QStringLiteral("box at %1, main window at %2").arg(where(box), where(main));
}

Places Locate(const QImage& shot, QMessageBox& box, QWidget* main)
{
    Places places;
    // The box's text: nothing else of it is as plain to find.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QRect text(label->mapTo(&box, QPoint(0, 0)), label->size());
        if (const std::optional<QPoint> at = FindPart(shot, box.grab().toImage().copy(text)))
            places.box = QRect(*at - text.topLeft(), box.size());
    }
    if (main)
        places.main = FindWindow(shot, main);
    return places;
}

QImage TitleBar(const QImage& shot, const QRect& inside, const QMargins& frame)
{
    return shot.copy(inside.x() - frame.left(), inside.y() - frame.top(), inside.width() + frame.left() + frame.right(),
                     frame.top());
}

FirstSight::FirstSight(Screen& screen, QWidget* main) : screen_(screen), main_(main) { qApp->installEventFilter(this); }

bool FirstSight::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the object may be half destroyed for other events.
    if (event->type() != QEvent::Expose || !watched->isWindowType() || looked_)
        return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->windowHandle() == watched && box->windowHandle()->isExposed()) {
            looked_ = true;
            // Qt hands the frame over while handling the exposure.
            QTimer::singleShot(0, this, [this, held = QPointer<QMessageBox>(box)] {
                QElapsedTimer waited;
                waited.start();
                while (held && !seen_.Found() && waited.elapsed() < 5000)
                    seen_ = Locate(screen_.Shot(), *held, main_);
            });
        }
    }
    return false;
}

BoxOnScreen::BoxOnScreen(Screen& screen, QMessageBox& box, QWidget* main) : screen_(screen), box_(box), main_(main)
{
    waited_.start();
}

bool BoxOnScreen::Look()
{
    shot_ = screen_.Shot();
    if (shot_.isNull()) {
        Say(QStringLiteral("the compositor's screen cannot be read"));
        return true;
    }
    const Places places = Locate(shot_, box_, main_);
    if (!Found(places) || places != places_) {
        places_ = places;
        still_.start();
    }
    return (Found(places_) && still_.elapsed() >= kStillMs) || waited_.elapsed() >= kTimeoutMs;
}

void BoxOnScreen::Keep(const QString& shotsDir) const
{
    static int taken = 0;
    shot_.save(QDir(shotsDir).filePath(QStringLiteral("box%1.png").arg(++taken)));
}

}  // namespace lumiqo::probe
