// Draws every picture the windows show and writes them as JPEG (the icon as
// PNG) into the given folder. The results are checked in under
// resources/pictures; run scripts/make-pictures to make them again.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>

#include <cstdio>

namespace {

const QColor kCyan(0, 174, 219);
const QColor kRed(230, 20, 20);
const QColor kQqBlue(18, 150, 219);
const QColor kWeChatGreen(26, 173, 25);

// The format has no alpha channel, which JPEG could not store anyway. The fill is needed because a
// new QImage holds uninitialised pixels.
QImage Canvas(int width, int height, QColor fill = Qt::white)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Sized in pixels, not points, so the text keeps its proportion to the fixed coordinates whatever
// the screen's resolution. The default family has the Chinese characters the tutorial pictures
// need.
QFont Font(int pixels, bool bold = false, const QString& family = QStringLiteral("Noto Sans CJK SC"))
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The ending of the name picks the format: PNG keeps the icons' transparency, anything else
// becomes a JPEG of quality 92. A failed write ends the whole program with code 1, so callers have
// nothing to check; pictures saved before it stay.
void Save(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    const bool ok = name.endsWith(QStringLiteral(".png")) ? image.save(path, "PNG") : image.save(path, "JPG", 92);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Painted from back to front, each shape covering those before it: the body hides the tops of the
// feet, and the scarf goes last to lie over the neck. Changing the order changes the picture.
QImage Penguin()
{
    QImage image = Canvas(215, 220);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Feet, body, belly.
    p.setBrush(QColor(250, 180, 20));
    p.drawEllipse(QRectF(45, 188, 60, 26));
    p.drawEllipse(QRectF(110, 188, 60, 26));
    p.setBrush(QColor(25, 25, 25));
    p.drawEllipse(QRectF(32, 70, 151, 135));
    p.drawEllipse(QRectF(50, 8, 115, 110));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(58, 100, 99, 95));
    // Eyes and beak.
    p.drawEllipse(QRectF(78, 38, 24, 32));
    p.drawEllipse(QRectF(113, 38, 24, 32));
    p.setBrush(QColor(25, 25, 25));
    // The pupils sit off centre, towards the beak: the left eye's middle is at x = 90 and its
    // pupil's at 93.5, the right eye's at 125 and 121.5.
    p.drawEllipse(QRectF(88, 48, 11, 16));
    p.drawEllipse(QRectF(116, 48, 11, 16));
    p.setBrush(QColor(250, 180, 20));
    p.drawEllipse(QRectF(88, 72, 40, 20));
    // The red scarf round the neck, one end hanging down.
    p.setBrush(QColor(220, 20, 30));
    QPainterPath scarf;
    // The path runs along the upper edge to the right, then back along the lower one, so it
    // encloses a band 16 pixels high at its ends. The control points pull the curve without lying
    // on it: the upper edge dips to y = 116.5 in the middle, not to 122.
    scarf.moveTo(48, 100);
    scarf.cubicTo(90, 122, 125, 122, 168, 100);
    scarf.lineTo(170, 116);
    scarf.cubicTo(125, 138, 90, 138, 46, 116);
    scarf.closeSubpath();
    p.drawPath(scarf);
    p.drawRoundedRect(QRectF(128, 112, 20, 48), 6, 6);
    return image;
}

// Draws an ellipse with a pointed tip reaching to `tail`, and two eyes. Both corners of the tip's
// base are set as fractions of the body that fall inside the ellipse at any size, so the tip
// cannot come loose from it. For the 96 by 76 body at (8, 10) they are about (34.9, 70.8) and
// (50.2, 70.8).
void Bubble(QPainter& p, const QRectF& body, const QPointF& tail, QColor fill, QColor outline)
{
    QPainterPath path;
    path.addEllipse(body);
    QPainterPath tip;
    const QPointF base = body.center() + QPointF(-body.width() * 0.22, body.height() * 0.3);
    tip.moveTo(base);
    tip.lineTo(tail);
    tip.lineTo(base + QPointF(body.width() * 0.16, 0));
    tip.closeSubpath();
    // Joined into one shape, so the outline runs round the whole bubble and leaves no line where
    // the tip meets the body.
    path = path.united(tip);
    p.setPen(QPen(outline, 3));
    p.setBrush(fill);
    p.drawPath(path);
    // Two eyes, as the messenger's bubbles have.
    p.setPen(Qt::NoPen);
    // The eyes must stand out from the fill: green on a white bubble, white on any other.
    p.setBrush(fill == Qt::white ? kWeChatGreen : QColor(Qt::white));
    const double r = body.height() * 0.08;
    p.drawEllipse(body.center() + QPointF(-body.width() * 0.18, -body.height() * 0.1), r, r);
    p.drawEllipse(body.center() + QPointF(body.width() * 0.18, -body.height() * 0.1), r, r);
}

QImage WeChat()
{
    QImage image = Canvas(160, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Bubble(p, QRectF(8, 10, 96, 76), QPointF(20, 100), kWeChatGreen, kWeChatGreen.darker(120));
    // Drawn second because it overlaps the lower right of the green bubble and should lie in
    // front.
    Bubble(p, QRectF(62, 42, 88, 66), QPointF(140, 116), Qt::white, QColor(150, 150, 150));
    return image;
}

QImage HelpSign()
{
    QImage image = Canvas(128, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kCyan);
    p.drawEllipse(QRectF(6, 6, 116, 116));
    p.setPen(QPen(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    // The pen reaches 2.5 pixels to either side of this line, so 7.5 pixels of cyan remain outside
    // the white ring.
    p.drawEllipse(QRectF(16, 16, 96, 96));
    p.setPen(Qt::white);
    p.setFont(Font(78, true, QStringLiteral("DejaVu Sans")));
    p.drawText(QRect(0, 0, 128, 128), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// Laid out on a grid of 32 by 32 units that `s` scales to the wanted size: 0.5 pixels per unit at
// 16, 8 at 256. The background stays transparent, so the format needs its alpha channel.
QImage Icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    // A window sheet seen slightly from the side, with its shadow behind.
    const QPolygonF sheet(
        {QPointF(4 * s, 5 * s), QPointF(27 * s, 3 * s), QPointF(27 * s, 26 * s), QPointF(4 * s, 28 * s)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    // The shift keeps the shadow on the canvas: its furthest points are 29.5 units across and 30.5
    // down, out of 32.
    p.drawPolygon(sheet.translated(2.5 * s, 2.5 * s));
    p.setBrush(Qt::white);
    // At 16 pixels `s` is 0.5, and the outline would fade; it is kept at one pixel or more.
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, s)));
    p.drawPolygon(sheet);
    const QPolygonF titleBar(
        {QPointF(4 * s, 5 * s), QPointF(27 * s, 3 * s), QPointF(27 * s, 9 * s), QPointF(4 * s, 11 * s)});
    p.setBrush(kCyan);
    p.drawPolygon(titleBar);
    return image;
}

// Takes the bounds of the thing to mark and draws the ellipse a little outside them. It leaves the
// red pen and an empty brush on the painter, so callers set their own before drawing on.
void Circle(QPainter& p, const QRectF& around)
{
    p.setPen(QPen(kRed, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(around.adjusted(-6, -5, 6, 5));
}

// `at` is the left end of the text's baseline, not its top corner: the figure stands above that
// point. The red pen and the large font stay on the painter afterwards.
void Figure(QPainter& p, const QPointF& at, const QString& figure, int pixels)
{
    p.setPen(kRed);
    p.setFont(Font(pixels, true));
    p.drawText(at, figure);
}

// Step 1: a music player's play-list panel, its background-music entry circled.
QImage TutorialStep1()
{
    QImage image = Canvas(300, 123, QColor(245, 247, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 300, 26), QColor(60, 70, 85));
    p.setPen(Qt::white);
    p.setFont(Font(13, true));
    p.drawText(QRect(10, 0, 200, 26), Qt::AlignVCenter, QStringLiteral("我的播放列表"));
    p.setFont(Font(12));
    p.setPen(QColor(60, 60, 60));
    const QStringList entries{QStringLiteral("默认列表"), QStringLiteral("背景音乐"), QStringLiteral("我的收藏")};
    for (int i = 0; i < entries.size(); ++i)
        p.drawText(QRect(20, 34 + i * 28, 150, 24), Qt::AlignVCenter, entries[i]);
    p.setPen(QColor(200, 205, 212));
    p.drawLine(10, 88, 290, 88);
    // The bounds of the second entry, worked out by hand from the loop above: its row starts at 34
    // + 28 = 62 and its text at x = 20. If the rows move, this and the figure must follow.
    Circle(p, QRectF(16, 62, 60, 24));
    Figure(p, QPointF(96, 84), QStringLiteral("1"), 26);
    p.setPen(QColor(120, 120, 120));
    p.setFont(Font(11));
    p.drawText(QRect(170, 40, 120, 70), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("▶  ❚❚  ■\n00:00 / 03:45"));
    return image;
}

// Step 2: the background-music page's tab row, the network-music entry circled.
QImage TutorialStep2()
{
    QImage image = Canvas(891, 261);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 891, 44), QColor(250, 250, 250));
    p.setPen(QColor(40, 40, 40));
    p.setFont(Font(20, true));
    p.drawText(QRect(20, 0, 400, 44), Qt::AlignVCenter, QStringLiteral("背景音乐"));
    const QStringList tabs{QStringLiteral("我的音乐"), QStringLiteral("添加背景音乐"),
                           QStringLiteral("添加网络背景音乐"), QStringLiteral("播放设置")};
    p.setFont(Font(17));
    int x = 20;
    for (const QString& tab : tabs) {
        // Measured with the painter's current font, so that has to be the tabs' own here. The 40
        // extra pixels leave 20 on either side of the centred text.
        const int width = 40 + p.fontMetrics().horizontalAdvance(tab);
        p.setPen(QColor(190, 190, 190));
        p.setBrush(QColor(238, 242, 247));
        p.drawRect(QRect(x, 64, width, 40));
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRect(x, 64, width, 40), Qt::AlignCenter, tab);
        if (tab == tabs[2]) {
            Circle(p, QRectF(x, 64, width, 40));
            Figure(p, QPointF(x + width + 14, 102), QStringLiteral("2"), 44);
            // Figure has left its 44-pixel font behind; without this the next tab would be
            // measured and drawn with it.
            p.setFont(Font(17));
            // Makes room for the figure: it starts 14 pixels after this tab, and the next tab 44 +
            // 16 = 60 after it.
            x += 44;
        }
        x += width + 16;
    }
    p.setPen(QColor(120, 120, 120));
    p.setFont(Font(15));
    // One arg() call fills both places marked %1, so the number and the song's name agree.
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(30, 130 + i * 38, 800, 30), Qt::AlignVCenter,
                   QStringLiteral("%1.  歌曲名称 %1 —— 歌手名").arg(i + 1));
    return image;
}

// Step 3: the add-network-music dialog, the song-link field circled.
QImage TutorialStep3()
{
    QImage image = Canvas(467, 328, QColor(244, 246, 249));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 467, 36), QColor(70, 130, 200));
    p.setPen(Qt::white);
    p.setFont(Font(15, true));
    p.drawText(QRect(14, 0, 400, 36), Qt::AlignVCenter, QStringLiteral("添加网络背景音乐"));
    const QStringList fields{QStringLiteral("歌曲链接"), QStringLiteral("歌曲名"), QStringLiteral("歌手名")};
    p.setFont(Font(14));
    // The fields and the button keep to the upper part of the dialog: the
    // tutorial's note lies over its empty lower part.
    for (int i = 0; i < fields.size(); ++i) {
        // Rows start at 52, 92 and 132, so the last ends at 162, above the button at 174.
        const int y = 52 + i * 40;
        p.setPen(QColor(50, 50, 50));
        p.drawText(QRect(18, y, 80, 30), Qt::AlignVCenter | Qt::AlignRight, fields[i] + QStringLiteral("："));
        p.setPen(QColor(170, 170, 170));
        p.setBrush(Qt::white);
        p.drawRect(QRect(104, y, 250, 30));
    }
    // Spans the first row from its label at x = 18 to the right end of its box, 104 + 250 = 354.
    Circle(p, QRectF(18, 52, 336, 30));
    Figure(p, QPointF(380, 110), QStringLiteral("3"), 84);
    const QRect add(104, 174, 90, 30);
    p.setPen(QColor(40, 110, 190));
    p.setBrush(QColor(70, 130, 200));
    p.drawRoundedRect(add, 4, 4);
    p.setPen(Qt::white);
    p.setFont(Font(14, true));
    p.drawText(add, Qt::AlignCenter, QStringLiteral("添加"));
    return image;
}

// Has the qrencode tool write a PNG to its standard output with one pixel per module and no
// margin, so the image's width is the number of modules. The scaling and the margin are then done
// here.
QImage QrCode(const QString& text, int width, int height)
{
    QProcess qrencode;
    qrencode.start(QStringLiteral("qrencode"),
                   {QStringLiteral("-t"), QStringLiteral("PNG"), QStringLiteral("-s"), QStringLiteral("1"),
                    QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-o"), QStringLiteral("-"), text});
    // Waiting also fails when the tool could not be started, so a missing qrencode ends here too.
    if (!qrencode.waitForFinished() || qrencode.exitCode() != 0) {
        std::fprintf(stderr, "qrencode failed\n");
        std::exit(1);
    }
    const QImage modules = QImage::fromData(qrencode.readAllStandardOutput(), "PNG");
    // Whole pixels per module, a quiet zone round it, centred on the canvas.
    const int modulePixels = (std::min(width, height) - 40) / modules.width();
    // The division above rounds down to whole pixels: a code of 33 modules on a 584 by 596 canvas
    // gets 544 / 33 = 16 pixels each and is 528 wide. The fast transformation repeats pixels
    // without smoothing, which keeps the modules' edges sharp.
    const QImage code = modules.scaled(modules.size() * modulePixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage image = Canvas(width, height);
    QPainter p(&image);
    p.drawImage((width - code.width()) / 2, (height - code.height()) / 2, code);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    // Needed before any text is drawn, since fonts depend on it. It also takes Qt's own options,
    // such as -platform, out of argc and argv, so the count below sees just the two folders.
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumiqo-pictures PICTURES_FOLDER ICONS_FOLDER\n");
        return 2;
    }
    // Both folders must exist already: nothing here creates them, and the first picture that
    // cannot be written ends the run.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The icon at every size a desktop's icon theme asks for.
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    for (const int size : {16, 32, 48, 128, 256})
        Save(Icon(size), icons, QStringLiteral("%1.png").arg(size));
    Save(Penguin(), out, QStringLiteral("penguin.jpg"));
    Save(WeChat(), out, QStringLiteral("wechat.jpg"));
    Save(HelpSign(), out, QStringLiteral("help.jpg"));
    Save(Icon(32), out, QStringLiteral("icon.png"));
    Save(Icon(16), out, QStringLiteral("icon16.png"));
    Save(TutorialStep1(), out, QStringLiteral("step1.jpg"));
    Save(TutorialStep2(), out, QStringLiteral("step2.jpg"));
    Save(TutorialStep3(), out, QStringLiteral("step3.jpg"));
    // The contact windows say these texts to assistive technology (ui/info/QQ.h, weixin.h).
    Save(QrCode(QStringLiteral("Lumiqo 用户反馈 QQ 群：见项目主页（示例联系方式）"), 584, 596), out,
         QStringLiteral("qq-code.jpg"));
    Save(QrCode(QStringLiteral("Lumiqo 微信反馈：lumiqo-feedback（示例联系方式）"), 499, 490), out,
         QStringLiteral("wechat-code.jpg"));
    return 0;
}
