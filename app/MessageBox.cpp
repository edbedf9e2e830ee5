#include "app/MessageBox.h"

#include "app/ModalScope.h"

#include <qpa/qplatformnativeinterface.h>
#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWindow>

#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Whether the compositor advertises server-side decorations: Qt asks for
// them where it does, and draws a frame of its own where it does not. Asked
// on a queue of our own, so that no event of Qt's is handled meanwhile.
bool CompositorDecorates(wl_display* display)
{
    struct Seen {
        bool decorations = false;
    } seen;
    static constexpr wl_registry_listener kListener{
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                static_cast<Seen*>(data)->decorations = true;
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &kListener, &seen);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return seen.decorations;
}

bool FrameDrawnByQt()
{
    // On X the window manager draws the frame.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") == 1)
        return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    return display && !CompositorDecorates(display);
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

}  // namespace

QString AppTitle() { return QStringLiteral("Lumiqo"); }

int MsgBox(const QString& text, int style, const QString& title)
{
    // The box belongs to no window: any window may unload while it is open
    // (a reply accepted, a renderer gone), and a box freed with its parent
    // inside its own loop would be freed twice. It only stands over the
    // active window.
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? AppTitle() : title, text, QMessageBox::NoButton);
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
    const int answer = box.exec();
    if (style == vbYesNo)
        return answer == QMessageBox::Yes ? vbYes : vbNo;
    return vbOK;
}

}  // namespace lumiqo
