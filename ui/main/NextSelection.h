#pragma once

#include "platform/NextWindow.h"

namespace lumiqo {

// The selection window of the next search, as getting ready sees it: the
// shared instance of Form2, built ahead or kept from the last search by the
// window registry.
class NextSelection final : public NextWindow {
    Q_OBJECT

public:
    NextSelection();

    Stage Now() const override;
    void Prepare() override;
};

}  // namespace lumiqo
