#include "ui/info/help.h"

#include "app/Fonts.h"
#include "app/Twips.h"
#include "ui/Forms.h"
#include "ui/controls/ClickableLabel.h"
#include "ui/controls/Pressable.h"
#include "ui/info/kongjian.h"

#include <QLabel>

namespace lumiqo {

help::help() : Form(FormClass::help)
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("帮助"));
    resize(Px(9870), Px(5400));

    // Every line wraps at its box's width and is cut off at its height.
    auto line = [this](const char* name, const QString& text, int left, int top, int width, int height) {
        QLabel* label = Place(new QLabel(text, this), QString::fromLatin1(name), left, top, width, height);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    Label1 = line("Label1",
                  QStringLiteral("获取音乐连接的方法：第一步搜索音乐 在弹出的窗口中的列表找到你想要的音乐 点击进去 "),
                  240, 480, 9375, 375);
    Label2 = line("Label2",
                  QStringLiteral("第二步会进入试听页面 如果可以听 就点击选择完毕 如果不是自己想要的 请点击返回列表"),
                  2040, 840, 8895, 375);
    Label3 = line("Label3",
                  QStringLiteral("第三步如果你点击了选择完毕 而且歌曲正确的话 软件会自动弹出第一个页面 并显示链接"),
                  2040, 1320, 7335, 255);
    Label4 = line("Label4",
                  QStringLiteral("第四步你可以点击主页面上点击试听查看生成的链接是否可用 如果有音乐则说明连接成功"),
                  2040, 1680, 7335, 495);
    // The one line that answers a click; it looks like the others.
    Label5 = Place(new ClickableLabel(QStringLiteral("QQ空间添加背景音乐的方法 点击查看"), this),
                   QStringLiteral("Label5"), 1200, 3840, 5175, 495);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6 = line("Label6", QStringLiteral("作者：小鹿"), 7560, 4080, 1695, 375);
    Label7 = line("Label7", QStringLiteral("2016.2.4"), 7680, 4680, 2055, 375);
    Label8 =
        line("Label8", QStringLiteral("如有问题也可在主页面点击QQ微信图标添加二维码联系本人"), 2040, 2280, 4815, 375);
    Label9 = line("Label9", QStringLiteral("本软件调用的是酷我音乐库 如有版权问题请于本人联系"), 2040, 2640, 5055, 255);
    Label10 = line("Label10", QStringLiteral("本软件不做商业用途 以学习目的制作"), 2040, 3120, 4215, 375);
    Label5->setFont(LayoutFont(QStringLiteral("宋体"), 14.25, true));
    Label10->setFont(LayoutFont(QStringLiteral("宋体"), 10.5, false));

    // The window has no Tab cycle of its own: the tutorial line may hold the
    // focus, where Enter and Space open it; Alt+J opens it from anywhere here.
    Label5->setFocusPolicy(Qt::StrongFocus);
    GiveKey(Label5, QKeySequence(Qt::ALT | Qt::Key_J));
    connect(Label5, &ClickableLabel::Clicked, this, &help::Label5_Click);
    CloseOnEscape();
}

void help::Label5_Click() { forms::kongjian().Show(); }

}  // namespace lumiqo
