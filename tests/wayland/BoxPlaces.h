#pragma once

#include "tests/wayland/CompositorScreen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QMessageBox;
class QWidget;

// Where a message box and the main window stand on the compositor's screen,
// found in shots of it by their own pictures.
namespace lumiqo::probe {

// Where a box and the main window lie in a shot of the compositor's screen.
struct Places {
    std::optional<QRect> box, main;
    bool operator==(const Places&) const = default;
    bool Found() const { return box && main; }
    // The box's centre inside the main window.
    bool Over() const { return Found() && main->contains(box->center()); }
    QString Said() const;
};

// The box, found by its text, and the main window unless it is null.
Places Locate(const QImage& shot, QMessageBox& box, QWidget* main);

// The strip above a window's inside on the screen, where its frame's title
// bar is, as wide as the frame.
QImage TitleBar(const QImage& shot, const QRect& inside, const QMargins& frame);

// Where the compositor shows a box with its first frame: looked at with the
// program held still right after handing that frame over, so that nothing
// the program does next (a later frame, its answer to the compositor's
// configure) can move it meanwhile.
class FirstSight : public QObject {
public:
    FirstSight(Screen& screen, QWidget* main);
    const Places& Seen() const { return seen_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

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
    BoxOnScreen(Screen& screen, QMessageBox& box, QWidget* main);

    // Looks once; true once both have stood still long enough, or the time
    // is up.
    bool Look();

    const Places& Seen() const { return places_; }
    const QImage& Shot() const { return shot_; }

    // Keeps the picture in the folder.
    void Keep(const QString& shotsDir) const;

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

}  // namespace lumiqo::probe
