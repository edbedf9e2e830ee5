// Lumiqo against the stand-in on a Wayland compositor, natively or through
// its Xwayland: a search, a song chosen, its link copied with "一键复制" and
// read back by the reader programs given on the command line, one per
// argument (run with /bin/sh -c, the link expected on their stdout), then
// the clearing box answered no. Each message box met must show its title in
// full on the compositor's screen, where Qt draws its frame. Prints the
// longest time no window of Lumiqo's was exposed, then quits.
//   lumiqo-desktop-road-probe [--copy-refused] [--screen DISPLAY WINDOW [--over-main] [--shots DIR]] READER...
// --copy-refused: the compositor is expected to refuse the copy (another
// program holds the clipboard, and the probe's clicks carry no input serial
// newer than its copy): the box must say so, and no reader may read the link.
// --screen: the compositor shows its output in that window of that X display
// (it runs nested there), where the boxes' titles are read. A Wayland client
// cannot learn where its windows are: the picture tells.
// --over-main: each box must lie over the main window on that screen.
// --shots: the picture of each box over the main window is kept there, and
// of each box's title bar beside its title in full.
#include "app/Application.h"
#include "program/Startup.h"
#include "tools/road/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace lumiqo;

constexpr int kTimeoutMs = 60000;

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Watches every top-level window of the process: the longest stretch during
// which none was exposed, once the first one was.
class GapWatch : public QObject {
public:
    GapWatch() { qApp->installEventFilter(this); }
    double LongestMs() const { return longestNs_ / 1e6; }
    // Which hand-over the longest stretch was in: the window that went, and
    // the one that came.
    QString Longest() const { return longestWhere_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The type first: the object may be half destroyed for other events.
        if ((type == QEvent::Expose || type == QEvent::Hide || type == QEvent::Show) && watched->isWindowType()) {
            // On X a window is on screen once mapped, which its exposure tells.
            // On Wayland only its first frame puts it there, which Qt paints
            // and hands over while handling the exposure: it counts after.
            // A hidden window goes at once.
            QTimer::singleShot(0, this, [this] { Update(); });
            if (type == QEvent::Hide || !onWayland_)
                Update(type == QEvent::Hide ? static_cast<QWindow*>(watched) : nullptr);
            auto* window = static_cast<QWindow*>(watched);
            if (type == QEvent::Hide && hidingWatched_.contains(window) && !AnyExposed(window))
                ++leftAlone_[window];
        }
        return false;
    }

    // A window whose hiding is watched from now on: how often it was hidden
    // with no other window on screen.
    void WatchHiding(QWindow* window) { hidingWatched_.append(window); }
    int LeftAlone(const QWindow* window) const { return leftAlone_.value(window); }

private:
    static bool AnyExposed(QWindow* leaving)
    {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [leaving](QWindow* window) {
            return window != leaving && window->isVisible() && window->isExposed();
        });
    }

    static QString Exposed()
    {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        const auto shown = std::find_if(windows.begin(), windows.end(),
                                        [](QWindow* window) { return window->isVisible() && window->isExposed(); });
        return shown == windows.end() ? QString() : (*shown)->title();
    }

    void Update(QWindow* leaving = nullptr)
    {
        const bool any = AnyExposed(leaving);
        if (any && gapOpen_) {
            const qint64 gapNs = clock_.nsecsElapsed() - gapStartNs_;
            if (gapNs > longestNs_) {
                longestNs_ = gapNs;
                longestWhere_ = QStringLiteral("after \"%1\" went, until \"%2\" came").arg(wentTitle_, Exposed());
            }
            gapOpen_ = false;
        } else if (!any && seen_ && !gapOpen_) {
            gapStartNs_ = clock_.nsecsElapsed();
            gapOpen_ = true;
            // Not hidden: a window shown was no longer exposed.
            wentTitle_ = leaving ? leaving->title() : QStringLiteral("(unexposed)");
        }
        seen_ = seen_ || any;
        if (!clock_.isValid())
            clock_.start();
    }

    const bool onWayland_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QList<QPointer<QWindow>> hidingWatched_;
    QHash<const QWindow*, int> leftAlone_;
    QElapsedTimer clock_;
    bool seen_ = false;
    bool gapOpen_ = false;
    qint64 gapStartNs_ = 0;
    qint64 longestNs_ = 0;
    QString wentTitle_;
    QString longestWhere_;
};

// Runs a reader while this process keeps answering for the clipboard.
QString Read(const QString& reader)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), reader});
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("(no answer)");
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The compositor's output as it shows it in its window on the X display
// it runs nested in.
class Screen {
public:
    Screen(const QByteArray& display, xcb_window_t window) : window_(window)
    {
        x_ = xcb_connect(display.constData(), nullptr);
    }
    ~Screen() { xcb_disconnect(x_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // A picture of the output now; null when the window cannot be read.
    QImage Shot()
    {
        if (xcb_connection_has_error(x_))
            return {};
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window_), nullptr);
        if (!geometry)
            return {};
        const int width = geometry->width, height = geometry->height;
        free(geometry);
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            x_, xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, width, height, ~0u), nullptr);
        if (!image)
            return {};
        QImage shot;
        // A 24-bit window comes as 32 bits a pixel, as Qt's RGB32 has them.
        if (image->depth == 24 && xcb_get_image_data_length(image) == width * height * 4) {
            shot = QImage(width, height, QImage::Format_RGB32);
            const uint8_t* data = xcb_get_image_data(image);
            for (int y = 0; y < height; ++y)
                std::memcpy(shot.scanLine(y), data + y * width * 4, width * 4);
        }
        free(image);
        return shot;
    }

private:
    xcb_connection_t* x_ = nullptr;
    xcb_window_t window_;
};

// Where the part of a window's picture lies in the shot: the compositor
// shows our windows unscaled, so their pixels are found as they were drawn.
std::optional<QPoint> Find(const QImage& shot, const QImage& part)
{
    const QImage screen = shot.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = part.convertToFormat(QImage::Format_RGB32);
    const int width = wanted.width(), height = wanted.height();
    if (width == 0 || height == 0 || width > screen.width() || height > screen.height())
        return std::nullopt;
    const auto pixel = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xffffff;
    };
    // A pixel unlike the first is tried first: most places fail on it.
    QPoint key;
    for (int y = 0; y < height && key.isNull(); ++y) {
        for (int x = 0; x < width && key.isNull(); ++x) {
            if (pixel(wanted, x, y) != pixel(wanted, 0, 0))
                key = QPoint(x, y);
        }
    }
    if (key.isNull())
        return std::nullopt;  // all one colour: would be found anywhere
    const QRgb keyPixel = pixel(wanted, key.x(), key.y());
    for (int top = 0; top + height <= screen.height(); ++top) {
        for (int left = 0; left + width <= screen.width(); ++left) {
            if (pixel(screen, left + key.x(), top + key.y()) != keyPixel)
                continue;
            bool same = true;
            for (int y = 0; y < height && same; ++y) {
                const QRgb* a = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
                const QRgb* b = reinterpret_cast<const QRgb*>(wanted.constScanLine(y));
                for (int x = 0; x < width && same; ++x)
                    same = (a[x] & 0xffffff) == (b[x] & 0xffffff);
            }
            if (same)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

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
        if (const std::optional<QPoint> at = Find(shot, drawn.copy(inside)))
            return QRect(*at - inside.topLeft(), window->size());
    }
    return std::nullopt;
}

// Where a box and the main window lie in a shot of the compositor's screen.
struct Places {
    std::optional<QRect> box, main;
    bool operator==(const Places&) const = default;
    bool Found() const { return box && main; }
    // The box's centre inside the main window.
    bool Over() const { return Found() && main->contains(box->center()); }
    QString Said() const
    {
        const auto where = [](const std::optional<QRect>& at) {
            return at ? QStringLiteral("%1,%2 %3x%4").arg(at->x()).arg(at->y()).arg(at->width()).arg(at->height())
                      : QStringLiteral("not found");
        };
        return QStringLiteral("box at %1, main window at %2").arg(where(box), where(main));
    }
};

Places Locate(const QImage& shot, QMessageBox& box, QWidget* main)
{
    Places places;
    // The box's text: nothing else of it is as plain to find.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QRect text(label->mapTo(&box, QPoint(0, 0)), label->size());
        if (const std::optional<QPoint> at = Find(shot, box.grab().toImage().copy(text)))
            places.box = QRect(*at - text.topLeft(), box.size());
    }
    if (main)
        places.main = FindWindow(shot, main);
    return places;
}

// Where the compositor shows a box with its first frame: looked at with the
// program held still right after handing that frame over, so that nothing
// the program does next (a later frame, its answer to the compositor's
// configure) can move it meanwhile.
class FirstSight : public QObject {
public:
    FirstSight(Screen& screen, QWidget* main) : screen_(screen), main_(main) { qApp->installEventFilter(this); }
    const Places& Seen() const { return seen_; }

    bool eventFilter(QObject* watched, QEvent* event) override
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

private:
    Screen& screen_;
    QWidget* main_;
    bool looked_ = false;
    Places seen_;
};

// Where a box stands on the compositor's screen once it stands still, and
// the main window unless it is null: looked at once a tick while the
// program's loop runs on.
class BoxOnScreen {
public:
    BoxOnScreen(Screen& screen, QMessageBox& box, QWidget* main) : screen_(screen), box_(box), main_(main)
    {
        waited_.start();
    }

    // Looks once; true once both have stood still long enough, or the time
    // is up.
    bool Look()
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

    const Places& Seen() const { return places_; }
    const QImage& Shot() const { return shot_; }

    // Keeps the picture in the folder.
    void Keep(const QString& shotsDir) const
    {
        static int taken = 0;
        shot_.save(QDir(shotsDir).filePath(QStringLiteral("box%1.png").arg(++taken)));
    }

private:
    static constexpr int kStillMs = 300;

    // The box, and the main window when it is looked for.
    bool Found(const Places& places) const { return places.box && (places.main || !main_); }

    Screen& screen_;
    QMessageBox& box_;
    QWidget* main_;
    QElapsedTimer waited_;
    QElapsedTimer still_;
    QImage shot_;
    Places places_;
};

// A message box as it stood on screen when answered.
struct SeenBox {
    QString text;
    QString title;
    // Qt drew its frame, whose title bar is `titleBar` on the screen (null
    // when the box was not found there).
    bool frameDrawnByQt = false;
    QImage titleBar;
    bool dialogHints = false;
    bool active = false;
    bool overMain = false;
};

// Where the boxes must stand, when the screen can be seen.
struct Watch {
    Screen* screen = nullptr;
    bool overMain = false;
    QString shotsDir;
};

// Waits for the window to be the active one with the keyboard focus in
// `focus`, or on any of its widgets when null; says which step missed it.
bool ActiveWithFocus(QWidget* window, QWidget* focus, const QString& step)
{
    const bool held = QTest::qWaitFor(
        [&] {
            QWidget* has = QApplication::focusWidget();
            return window->isActiveWindow() && (focus ? focus->hasFocus() : has && window->isAncestorOf(has));
        },
        kTimeoutMs);
    if (!held) {
        QWidget* has = QApplication::focusWidget();
        Say(QStringLiteral("%1: %2 not active with the focus where expected (focus on %3)")
                .arg(step, window->objectName(), has ? has->objectName() : QStringLiteral("nothing")));
    }
    return held;
}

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

// Natively on Wayland with no decorations from the compositor, Qt draws a
// window's frame itself, title included; elsewhere the compositor or the
// window manager draws it, and fits the title as it may.
bool FrameDrawnByQt(const QWindow& window)
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && window.frameMargins().top() > 0;
}

// The strip above a window's inside on the screen, where its frame's title
// bar is, as wide as the frame.
QImage TitleBar(const QImage& shot, const QRect& inside, const QMargins& frame)
{
    return shot.copy(inside.x() - frame.left(), inside.y() - frame.top(), inside.width() + frame.left() + frame.right(),
                     frame.top());
}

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
            const std::optional<QPoint> at = Find(shot, drawn.copy(part));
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

// Whether the box's title reads in full in the frame Qt drew around it:
// every pixel of the title as it looks in full is in the box's title bar
// on the screen, none cut off by the frame's buttons.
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
    const bool fits = !inFull.isNull() && Find(box.titleBar, inFull).has_value();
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

// Clicks the button, answers the box it opens with the standard button
// given once the box is on screen, and tells what it showed.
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

bool Walk(Road& road, const QStringList& readers, bool copyRefused, GapWatch& gaps, const Watch& watch)
{
    Form1* form1 = &*forms::Form1();
    if (!QTest::qWaitForWindowExposed(form1, kTimeoutMs))
        return false;
    gaps.WatchHiding(form1->windowHandle());
    if (!ActiveWithFocus(form1, form1->Text1, QStringLiteral("start")))
        return false;
    Say(QStringLiteral("step: list"));
    if (!road.Search(QStringLiteral("qingtian"))) {
        Say(road.Failure());
        return false;
    }
    if (!QTest::qWaitFor([form1] { return !form1->isVisible(); }, kTimeoutMs)) {
        Say(QStringLiteral("the main window stayed on screen during the search"));
        return false;
    }
    // A window that takes another's place on a compositor is on screen
    // before the other goes.
    if (gaps.LeftAlone(form1->windowHandle()) > 0) {
        Say(QStringLiteral("the main window went before the selection window was on screen"));
        return false;
    }
    if (!ActiveWithFocus(&*forms::Form2(), nullptr, QStringLiteral("list")))
        return false;
    const QPointer<QWindow> selection = forms::Form2()->windowHandle();
    gaps.WatchHiding(selection);
    Say(QStringLiteral("step: choose"));
    if (!road.Resolve()) {
        Say(road.Failure());
        return false;
    }
    if (!QTest::qWaitForWindowExposed(form1, kTimeoutMs))
        return false;
    // Unloaded with the link, the selection window leaves the screen only
    // once the main window is on it.
    if (!QTest::qWaitFor([selection] { return !selection || !selection->isVisible(); }, kTimeoutMs)) {
        Say(QStringLiteral("the selection window stayed on screen after the link came"));
        return false;
    }
    if (gaps.LeftAlone(selection) > 0) {
        Say(QStringLiteral("the selection window went before the main window was on screen"));
        return false;
    }
    const QString link = form1->Text2->text();
    Say(QStringLiteral("link: ") + link);
    // Back where the user left it: the search was begun with a click on
    // "确定", which keeps the focus.
    if (!ActiveWithFocus(form1, form1->Command1, QStringLiteral("back")))
        return false;

    Say(QStringLiteral("step: copy"));
    const SeenBox copied = Answer(form1->Command3, QMessageBox::Ok, watch);
    int readLink = 0;
    for (const QString& reader : readers) {
        const QString read = Read(reader);
        Say(QStringLiteral("read by \"%1\": %2").arg(reader, read));
        readLink += read == link ? 1 : 0;
    }
    // The box tells what other programs get: success when every reader
    // pastes the link, failure when none does.
    const bool copyToldRight = copyRefused
                                   ? copied.text == QStringLiteral("音乐连接复制失败 请重试") && readLink == 0
                                   : copied.text == QStringLiteral("音乐连接复制成功") && readLink == readers.size();
    // The clearing box asks first; answered no, the link stays.
    Say(QStringLiteral("step: clear"));
    const SeenBox cleared = Answer(form1->Command2, QMessageBox::No, watch);
    const bool linkKept = form1->Text2->text() == link;
    if (!linkKept)
        Say(QStringLiteral("the link went with the clearing box answered no"));
    // Read once the boxes are gone: a title is seen in full in a window of
    // its own.
    const bool titlesFit = TitleFits(copied, watch) && TitleFits(cleared, watch);
    return copyToldRight && titlesFit && copied.dialogHints && copied.active && copied.overMain &&
           cleared.text == QStringLiteral("慎重选择清空") && cleared.dialogHints && cleared.active &&
           cleared.overMain && linkKept;
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QStringList readers;
    bool copyRefused = false;
    std::optional<Screen> screen;
    Watch watch;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--copy-refused") == 0)
            copyRefused = true;
        else if (std::strcmp(argv[i], "--screen") == 0 && i + 2 < argc) {
            screen.emplace(QByteArray(argv[i + 1]), xcb_window_t(std::strtoul(argv[i + 2], nullptr, 0)));
            watch.screen = &*screen;
            i += 2;
        } else if (std::strcmp(argv[i], "--over-main") == 0)
            watch.overMain = true;
        else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            watch.shotsDir = QString::fromLocal8Bit(argv[++i]);
        else
            readers << QString::fromLocal8Bit(argv[i]);
    }
    Road road;
    if (!road.UseService())
        return 1;
    GapWatch gaps;
    Say(QStringLiteral("platform: ") + QGuiApplication::platformName());
    int code = 0;
    QTimer::singleShot(0, [&] {
        if (Walk(road, readers, copyRefused, gaps, watch))
            Say(QStringLiteral("walked the whole road"));
        else
            code = 1;
        Say(QStringLiteral("longest_without_window_ms %1").arg(gaps.LongestMs(), 0, 'f', 1));
        if (!gaps.Longest().isEmpty())
            Say(QStringLiteral("longest_without_window: ") + gaps.Longest());
        QCoreApplication::quit();
    });
    const int ended = RunApplication(app);
    return code ? code : ended;
}
