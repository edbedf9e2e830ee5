// Looks at another program's window from outside, as a user's eyes would:
//   lumiqo-window-check WINDOW_ID SCREENSHOT.png [PICTURES_FOLDER]
// Saves what the window shows and, given the pictures folder, checks that the
// main window shows its three pictures stretched to their boxes. Exit 0 when
// every check holds.
#include "tests/support/Likeness.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

struct Shown {
    const char* picture;
    QRect box;  // in the main window's client area, in pixels
};

// Image1 to Image3 of the main window: their frames' offsets plus their own.
constexpr Shown kPictures[] = {
    {"penguin.jpg", QRect(8 + 280 + 16, 8 + 208 + 24, 47, 44)},
    {"wechat.jpg", QRect(8 + 280 + 72, 8 + 208 + 16, 65, 57)},
    {"help.jpg", QRect(8 + 280 + 144, 8 + 208 + 8, 97, 89)},
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: lumiqo-window-check WINDOW_ID SCREENSHOT.png [PICTURES_FOLDER]\n");
        return 2;
    }
    const WId window = WId(std::strtoull(argv[1], nullptr, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot take or save a picture of window %s\n", argv[1]);
        return 1;
    }
    if (argc < 4)
        return 0;
    const QDir pictures(QString::fromLocal8Bit(argv[3]));
    bool allShown = true;
    for (const Shown& shown : kPictures) {
        const QImage expected = QImage(pictures.filePath(QString::fromLatin1(shown.picture)))
                                    .scaled(shown.box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        const double alike = lumiqo::test::ShareAlike(shot.copy(shown.box), expected, 90);
        std::printf("%s: %.3f alike\n", shown.picture, alike);
        allShown = allShown && alike > 0.95;
    }
    return allShown ? 0 : 1;
}
