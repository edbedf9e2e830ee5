#include "app/MessageBox.h"

#include "app/ModalScope.h"
#include "platform/display/WaylandModal.h"
#include "platform/display/WindowSystem.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace lumiqo {

namespace {

// The frame Qt draws itself on a Wayland compositor that leaves decorations
// to the client: its close, maximise and minimise buttons (18 px each, 5 px
// apart, 8 px from the right edge) with the title stopping 5 px short of
// them, and the title centred across the whole bar, in the application's
// font at 14 px (laid out first in the font as it is).
constexpr int kDrawnFrameButtonsRoom = 3 * 18 + 2 * 5 + 8 + 5;
constexpr int kDrawnFrameTitlePixels = 14;
constexpr int kDrawnFrameSide = 3;
// On each side of the title: its position is rounded down, and glyphs may
// reach past their advance.
constexpr int kTitleSlack = 3;

// Whether Qt draws the box's frame itself, as on a Wayland compositor that
// leaves decorations to its clients (GNOME's among them). One that offers
// its own gets a box a little wider than it needs.
bool FrameDrawnByQt()
{
    // On X the window manager draws the frame.
    return display::OnWayland() && qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 1;
}

// QMessageBox fixes its own size when shown, from its layout's minimum
// width and a title allowance meant for other frames: a spacer across its
// grid is what widens it for the frame Qt draws.
void FitTitleInDrawnFrame(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || !FrameDrawnByQt())
        return;
    QFont drawn = QGuiApplication::font();
    drawn.setPixelSize(kDrawnFrameTitlePixels);
    const qreal titleWidth = std::max(QFontMetricsF(QGuiApplication::font()).horizontalAdvance(box.windowTitle()),
                                      QFontMetricsF(drawn).horizontalAdvance(box.windowTitle()));
    // Centred, the title needs the buttons' room on both sides of it; the
    // frame's own 3 px sides are part of that room.
    const QMargins inner = grid->contentsMargins();
    const int boxWidth = int(std::ceil(titleWidth)) + 2 * (kTitleSlack + kDrawnFrameButtonsRoom) - 2 * kDrawnFrameSide;
    const int spacerWidth = boxWidth - inner.left() - inner.right();
    grid->addItem(new QSpacerItem(spacerWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Qt 6.4 gives the compositor a fixed box's size limits without the frame it
// draws around it, smaller than the window it shows: GNOME's compositor then
// shrinks the window, and shows its first frame where windows begin, at the
// screen's corner, moving it where it placed it only once Qt has answered.
// Limits with room for the frame let it be placed with its first frame.
// QMessageBox fixes its size again whenever its layout asks: widened after
// each time.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        if (FrameDrawnByQt() && windowHandle() && minimumSize() == maximumSize() &&
            !windowHandle()->frameMargins().isNull()) {
            setMaximumSize(size().grownBy(windowHandle()->frameMargins()));
            // The layout's size has not changed: nothing to fix again.
            QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        }
#endif
        return handled;
    }
};

}  // namespace

QString AppTitle() { return QStringLiteral("Lumiqo"); }

int MsgBox(const QString& text, int style, const QString& title)
{
    // The box belongs to no window: any window may unload while it is open
    // (a reply accepted, a renderer gone), and a box freed with its parent
    // inside its own loop would be freed twice. It only stands over the
    // active window.
    Box box(QMessageBox::NoIcon, title.isEmpty() ? AppTitle() : title, text, QMessageBox::NoButton);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowModality(Qt::ApplicationModal);
    if (style == vbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    FitTitleInDrawnFrame(box);
    if (QWidget* over = QApplication::activeWindow()) {
        box.winId();
        box.windowHandle()->setTransientParent(over->windowHandle());
        // Centred over that window, as a box that belonged to it would be.
        box.adjustSize();
        box.move(over->frameGeometry().center() - box.rect().center());
    }
    const ModalScope modal;
    // Shown before its loop: its window exists then, with no frame yet.
    box.show();
    const ModalMark mark(box.windowHandle());
    const int answer = box.exec();
    if (style == vbYesNo)
        return answer == QMessageBox::Yes ? vbYes : vbNo;
    return vbOK;
}

}  // namespace lumiqo
