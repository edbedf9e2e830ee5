#include "ui/info/ContactForm.h"

#include "app/Picture.h"
#include "app/Twips.h"

#include <QGroupBox>

namespace lumiqo {
namespace {

QRect ToPixels(const QRect& twips) { return TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()); }

}  // namespace

ContactForm::ContactForm(FormClass formClass, const Layout& layout) : Form(formClass)
{
    setWindowTitle(layout.caption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(layout.clientSize.width()), Px(layout.clientSize.height()));

    Frame1 = new QGroupBox(layout.frameCaption, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ToPixels(layout.frame));
    Image1 = new Picture(layout.picture, Picture::Fit::Stretch, Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ToPixels(layout.image));
}

}  // namespace lumiqo
