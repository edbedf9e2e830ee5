#include "ui/info/kongjian.h"

#include "app/Fonts.h"
#include "app/Twips.h"
#include "ui/controls/Picture.h"

#include <QLabel>

namespace lumiqo {
namespace {

QLabel* Red(QLabel* label, const QFont& font)
{
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(red);
    return label;
}

}  // namespace

kongjian::kongjian() : Form(FormClass::kongjian)
{
    setObjectName(QStringLiteral("kongjian"));
    setWindowTitle(QStringLiteral("QQ空间添加音乐的方法 3步"));
    resize(Px(15270), Px(8325));

    // Back to front.
    Image1 = Place(new Picture(QStringLiteral(":/pictures/step1.jpg"), Picture::Fit::Natural, this),
                   QStringLiteral("Image1"), 840, 1080, 4500, 1845);
    Image2 = Place(new Picture(QStringLiteral(":/pictures/step2.jpg"), Picture::Fit::Stretch, this),
                   QStringLiteral("Image2"), 0, 3720, 7845, 3795);
    Image3 = Place(new Picture(QStringLiteral(":/pictures/step3.jpg"), Picture::Fit::Natural, this),
                   QStringLiteral("Image3"), 8040, 720, 7005, 4920);

    Label1 = Red(Place(new QLabel(QStringLiteral("就是这么简单 添加QQ空间背景音乐"), this), QStringLiteral("Label1"),
                       8880, 6240, 5895, 1575),
                 LayoutFont(QStringLiteral("方正舒体"), 26.25, true));
    Label1->setAutoFillBackground(true);
    // Transparent: the screenshot shows between the letters.
    Label2 =
        Red(Place(new QLabel(QStringLiteral("把链接复制进来 下面的歌曲名 和歌手名随便填一下 点击添加就行了"), this),
                  QStringLiteral("Label2"), 9960, 4080, 4575, 1335),
            LayoutFont(QStringLiteral("楷体"), 15.75, true));
    Label2->setAutoFillBackground(false);

    Image1->setAccessibleName(QStringLiteral("第一步：在播放器中打开背景音乐"));
    Image2->setAccessibleName(QStringLiteral("第二步：选择添加网络背景音乐"));
    Image3->setAccessibleName(QStringLiteral("第三步：填写歌曲链接并添加"));
    CloseOnEscape();
}

}  // namespace lumiqo
