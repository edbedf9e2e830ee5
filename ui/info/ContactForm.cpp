#include "ui/info/ContactForm.h"

#include "app/Twips.h"
#include "ui/controls/Picture.h"

#include <QGroupBox>

namespace lumiqo {

ContactForm::ContactForm(FormClass formClass, const Layout& layout) : Form(formClass)
{
    setWindowTitle(layout.caption);
    setWindowFlags(kFixedWindowFlags);
    setFixedSize(Px(layout.clientSize.width()), Px(layout.clientSize.height()));

    const QRect& frame = layout.frame;
    Frame1 = Place(new QGroupBox(layout.frameCaption, this), QStringLiteral("Frame1"), frame.x(), frame.y(),
                   frame.width(), frame.height());
    const QRect& image = layout.image;
    Image1 = Place(new Picture(layout.picture, Picture::Fit::Stretch, Frame1), QStringLiteral("Image1"), image.x(),
                   image.y(), image.width(), image.height());
    Frame1->setAccessibleName(layout.frameCaption);
    Image1->setAccessibleName(layout.pictureName);
    // A blind user cannot scan the code: the picture and the window say what
    // it holds, so the window is read out as it opens.
    const QString code = QStringLiteral("二维码：%1").arg(layout.codeText);
    Image1->setAccessibleDescription(code);
    setAccessibleDescription(code);
    CloseOnEscape();
}

}  // namespace lumiqo
