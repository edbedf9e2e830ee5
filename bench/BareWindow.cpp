// The start-up baseline: the main window as a bare Qt Widgets program would
// make it, with nothing of Lumiqo's (no shell, no window registry, no search
// readiness, no web engine, no player engine). It is the same window on
// screen: the same title, flags, icon and window class, the same controls
// with the same texts, fonts and pictures, the player's bar with the style's
// own icons, the frames' line in the same grey and the focus in the name box.
// It shows itself, in front and active, and idles.
#include <QApplication>
#include <QBoxLayout>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <limits>

namespace {

int Px(int twips) { return (twips + 7) / 15; }

template <class Control>
Control* Place(Control* control, int left, int top, int width, int height)
{
    control->setGeometry(Px(left), Px(top), Px(width), Px(height));
    return control;
}

QGroupBox* Frame(const char* caption, QWidget* parent, int left, int top, int width, int height)
{
    return Place(new QGroupBox(QString::fromUtf8(caption), parent), left, top, width, height);
}

QLabel* Picture(const char* resource, QWidget* parent, int left, int top, int width, int height)
{
    auto* label = Place(new QLabel(parent), left, top, width, height);
    label->setPixmap(QPixmap(QString::fromLatin1(resource)));
    label->setScaledContents(true);
    return label;
}

QFont Font(const char* family, double points, bool bold)
{
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The frame's line: the window's colour a little under a quarter of the way
// towards its text's, as the main window draws it.
QString FrameLine(const QPalette& palette)
{
    const QColor ground = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    auto towards = [](int from, int to) { return qRound(from + (to - from) * 0.23); };
    return QColor(towards(ground.red(), text.red()), towards(ground.green(), text.green()),
                  towards(ground.blue(), text.blue()))
        .name();
}

QToolButton* BarButton(QStyle::StandardPixmap icon, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(QString::fromUtf8(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(20, 18);
    button->setIconSize(QSize(12, 12));
    return button;
}

// The player's bar before anything is played: its position, its buttons, an
// empty state line and the volume at half.
QWidget* PlayerBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Midlight);
    auto* position = new QSlider(Qt::Horizontal, bar);
    position->setFocusPolicy(Qt::NoFocus);
    position->setRange(0, 0);
    position->setFixedHeight(14);
    auto* volume = new QSlider(Qt::Horizontal, bar);
    volume->setFocusPolicy(Qt::NoFocus);
    volume->setRange(0, 100);
    volume->setValue(50);
    volume->setFixedWidth(56);
    auto* state = new QLabel(bar);
    QFont small = state->font();
    small.setPointSizeF(8);
    state->setFont(small);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(3, 2, 3, 2);
    column->setSpacing(1);
    column->addWidget(position);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->addWidget(BarButton(QStyle::SP_MediaPlay, "播放", bar));
    row->addWidget(BarButton(QStyle::SP_MediaPause, "暂停", bar));
    row->addWidget(BarButton(QStyle::SP_MediaStop, "停止", bar));
    row->addSpacing(4);
    row->addWidget(state, 1);
    row->addWidget(volume);
    column->addLayout(row);
    return bar;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Lumiqo"));
    app.setDesktopFileName(QStringLiteral("org.lumiqo.Lumiqo"));
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")});
    QFont::insertSubstitutions(QStringLiteral("幼圆"), {QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(Font("Noto Sans CJK SC", 9, false));
    app.setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid %1; margin-top: 7px; }"
                                     "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                                     " background-color: palette(window); }\n")
                          .arg(FrameLine(app.palette())));

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QIcon icon;
    icon.addFile(QStringLiteral(":/pictures/icon16.png"));
    icon.addFile(QStringLiteral(":/pictures/icon.png"));
    window.setWindowIcon(icon);
    window.setWindowTitle(QStringLiteral("Lumiqo 可免费添加QQ背景音乐"));
    Place(&window, 7170, 2775, 8340, 5055);
    window.setFixedSize(window.size());
    QGroupBox* frame1 = Frame("主界面", &window, 120, 120, 8175, 4815);
    QGroupBox* frame2 = Frame("音乐搜索", frame1, 120, 240, 7935, 975);
    Place(new QLabel(QStringLiteral("请输入歌名："), frame2), 600, 360, 1455, 255)->setFont(Font("宋体", 10.5, false));
    auto* name = Place(new QLineEdit(frame2), 2160, 240, 3615, 495);
    name->setFont(Font("幼圆", 15.75, true));
    Place(new QPushButton(QStringLiteral("确定"), frame2), 6120, 240, 1335, 495);
    QGroupBox* frame3 = Frame("歌曲链接生成", frame1, 120, 1320, 7815, 1575);
    auto* link = Place(new QLineEdit(frame3), 120, 360, 7575, 495);
    Place(new QPushButton(QStringLiteral("清空"), frame3), 720, 960, 2295, 495);
    Place(new QPushButton(QStringLiteral("一键复制"), frame3), 4800, 960, 2535, 495);
    name->setMaxLength(std::numeric_limits<int>::max());
    link->setMaxLength(std::numeric_limits<int>::max());
    QGroupBox* frame4 = Frame("生成链接完成后试听", frame1, 120, 3120, 3615, 1575);
    Place(PlayerBar(frame4), 120, 840, 3375, 615);
    Place(new QPushButton(QStringLiteral("试听"), frame4), 240, 240, 3135, 420);
    QGroupBox* frame5 = Frame("作者信息", frame1, 4200, 3120, 3735, 1575);
    Place(new QLabel(QStringLiteral("作者：小鹿"), frame5), 120, 1200, 1215, 255);
    Place(new QLabel(QStringLiteral("版本 1.0"), frame5), 1320, 1200, 1095, 255);
    Picture(":/pictures/penguin.jpg", frame5, 240, 360, 705, 660);
    Picture(":/pictures/wechat.jpg", frame5, 1080, 240, 975, 855);
    Picture(":/pictures/help.jpg", frame5, 2160, 120, 1455, 1335);
    name->setFocus();
    // Shown as Lumiqo shows a window: in front, and active.
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
