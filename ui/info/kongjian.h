#pragma once

#include "app/Form.h"

class QLabel;

namespace lumiqo {

class Picture;

// The Qzone tutorial: three annotated screenshots and two red notes.
class kongjian : public Form {
    Q_OBJECT

public:
    kongjian();

    QLabel* Label1;
    QLabel* Label2;
    Picture* Image1;
    Picture* Image2;
    Picture* Image3;
};

}  // namespace lumiqo
