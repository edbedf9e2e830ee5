#pragma once

namespace lumiqo {

class SelectionForm;

// Builds a selection window, loading the module that holds it (and with it the
// web engine) the first time.
SelectionForm* CreateSelectionForm();

}  // namespace lumiqo
