#pragma once

#include "app/Form.h"

namespace lumiqo {

class WebBrowser;

// The part of the selection window that other windows touch: its browser
// panes, through the engine-free WebBrowser interface.
class SelectionForm : public Form {
public:
    SelectionForm() : Form(FormClass::Form2) {}

    WebBrowser* wb1 = nullptr;
    WebBrowser* wb2 = nullptr;
};

}  // namespace lumiqo
