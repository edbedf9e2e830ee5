#pragma once

#include "app/Form.h"

#include <QRect>

class QGroupBox;

namespace lumiqo {

class Picture;

// A fixed contact window: one captioned frame holding a QR-code picture that
// fills its box.
class ContactForm : public Form {
    Q_OBJECT

public:
    struct Layout {
        QString caption;
        QSize clientSize;  // all in twips
        QString frameCaption;
        QRect frame;
        QRect image;  // within the frame
        QString picture;
        QString pictureName;  // for assistive technology
        QString codeText;     // what the QR code holds, for whoever cannot scan it
    };

    ContactForm(FormClass formClass, const Layout& layout);

    QGroupBox* Frame1;
    Picture* Image1;
};

}  // namespace lumiqo
