#include "tests/wayland/TitleCheck.h"

#include "tests/support/Likeness.h"
#include "tests/wayland/BoxPlaces.h"
#include "tests/wayland/Probe.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace lumiqo::probe {
namespace {

// A window with nothing but bands of colour inside, to be found on the
// screen by them.
class Sample : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int band = 0; band * 40 < width(); ++band)
            painter.fillRect(band * 40, 0, 40, height(), QColor::fromHsv((band * 47) % 360, 255, 100 + band % 3 * 70));
    }
};

// How a title looks on the screen in full: drawn by Qt in the frame of a
// window far wider than the title, active as the boxes are when they are
// answered; the pixels of its text, as tight as they go. Null when no title
// could be seen.
QImage TitleInFull(Screen& screen, const QString& title)
{
    Sample sample;
    sample.setWindowTitle(title);
    sample.resize(900, 200);
    sample.show();
    if (!QTest::qWaitFor([&] { return sample.isActiveWindow(); }, kTimeoutMs)) {
        Say(QStringLiteral("the sample window for \"%1\" never became active").arg(title));
        return {};
    }
    // The frame drawn with the first frame stays as it was, inactive, until
    // it is drawn anew: with a window of another size, whose buffer is new.
    sample.resize(sample.width() + 1, sample.height());
    const QImage drawn = sample.grab().toImage();
    const QRect part(0, 0, 120, 60);
    // Its frame is drawn active a moment after the window is: looked at until
    // its title bar has stood still a while.
    QImage bar;
    QElapsedTimer still;
    const bool found = QTest::qWaitFor(
        [&] {
            const QImage shot = screen.Shot();
            const std::optional<QPoint> at = test::FindPart(shot, drawn.copy(part));
            const QImage now =
                at ? TitleBar(shot, QRect(*at, sample.size()), sample.windowHandle()->frameMargins()) : QImage();
            if (now.isNull() || now != bar) {
                bar = now;
                still.start();
            }
            return !bar.isNull() && still.elapsed() >= 300;
        },
        kTimeoutMs);
    if (!found) {
        Say(QStringLiteral("the sample window for \"%1\" is not on the screen").arg(title));
        return {};
    }
    // Centred in a bar this wide, the title lies in the middle half, away
    // from the frame's icon and buttons.
    const QImage middle =
        bar.copy(bar.width() / 4, 0, bar.width() / 2, bar.height()).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < middle.height(); ++y) {
        for (int x = 0; x < middle.width(); ++x)
            ++counts[middle.pixel(x, y)];
    }
    QRgb background = 0;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most) {
            most = count.value();
            background = count.key();
        }
    }
    QRect ink;
    for (int y = 0; y < middle.height(); ++y) {
        for (int x = 0; x < middle.width(); ++x) {
            if (middle.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        Say(QStringLiteral("no title drawn in the sample window for \"%1\"").arg(title));
    return ink.isEmpty() ? QImage() : middle.copy(ink);
}

}  // namespace

bool FrameDrawnByQt(const QWindow& window)
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && window.frameMargins().top() > 0;
}

bool TitleFits(const SeenBox& box, const Watch& watch)
{
    if (!box.frameDrawnByQt) {
        Say(QStringLiteral("box \"%1\": frame drawn outside").arg(box.title));
        return true;
    }
    if (!watch.screen) {
        Say(QStringLiteral("box \"%1\": its frame is Qt's, and no screen to read its title from").arg(box.title));
        return false;
    }
    if (box.titleBar.isNull()) {
        Say(QStringLiteral("box \"%1\": not found on the screen").arg(box.title));
        return false;
    }
    const QImage inFull = TitleInFull(*watch.screen, box.title);
    const bool fits = !inFull.isNull() && test::FindPart(box.titleBar, inFull).has_value();
    Say(QStringLiteral("box \"%1\": title %2 px wide in full, %3 in the box's %4 px bar")
            .arg(box.title)
            .arg(inFull.width())
            .arg(fits ? QStringLiteral("shown whole") : QStringLiteral("not shown whole"))
            .arg(box.titleBar.width()));
    if (!watch.shotsDir.isEmpty()) {
        static int taken = 0;
        const QDir dir(watch.shotsDir);
        box.titleBar.save(dir.filePath(QStringLiteral("title%1-box.png").arg(++taken)));
        inFull.save(dir.filePath(QStringLiteral("title%1-in-full.png").arg(taken)));
    }
    return fits;
}

}  // namespace lumiqo::probe
