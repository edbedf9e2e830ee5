#include "ui/info/kongjian.h"

#include "app/Fonts.h"
#include "app/Picture.h"
#include "app/Twips.h"

#include <QLabel>

namespace lumiqo {
namespace {

QLabel* RedLabel(QWidget* parent, const QString& name, const QString& text, QRect rect, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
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
    Image1 = new Picture(QStringLiteral(":/pictures/step1.jpg"), Picture::Fit::Natural, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(Px(840), Px(1080));
    Image2 = new Picture(QStringLiteral(":/pictures/step2.jpg"), Picture::Fit::Stretch, this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(TwipsRect(0, 3720, 7845, 3795));
    Image3 = new Picture(QStringLiteral(":/pictures/step3.jpg"), Picture::Fit::Natural, this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->move(Px(8040), Px(720));

    Label1 = RedLabel(this, QStringLiteral("Label1"), QStringLiteral("就是这么简单 添加QQ空间背景音乐"),
                      TwipsRect(8880, 6240, 5895, 1575), LayoutFont(QStringLiteral("方正舒体"), 26.25, true));
    Label1->setAutoFillBackground(true);
    // Transparent: the screenshot shows between the letters.
    Label2 = RedLabel(this, QStringLiteral("Label2"),
                      QStringLiteral("把链接复制进来 下面的歌曲名 和歌手名随便填一下 点击添加就行了"),
                      TwipsRect(9960, 4080, 4575, 1335), LayoutFont(QStringLiteral("楷体"), 15.75, true));
    Label2->setAutoFillBackground(false);
}

}  // namespace lumiqo
