#pragma once

namespace lumiqo {

// Held for as long as a nested modal loop runs: a message box, or a page's
// script dialog waiting for its answer. A window unloaded meanwhile is hidden
// at once but destroyed only after the last such loop has returned, so that
// no loop ever returns into an object freed beneath it.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // Whether any nested modal loop is running now.
    static bool Active();
};

}  // namespace lumiqo
