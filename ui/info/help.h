#pragma once

#include "app/Form.h"

class QLabel;

namespace lumiqo {

class ClickableLabel;

// The help window: the steps of use, notes, the author credit, and the line
// that opens the Qzone tutorial.
class help : public Form {
    Q_OBJECT

public:
    help();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    ClickableLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;

private:
    void Label5_Click();
};

}  // namespace lumiqo
