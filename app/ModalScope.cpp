#include "app/ModalScope.h"

#include "app/WindowRegistry.h"

namespace lumiqo {

ModalScope::ModalScope() { WindowRegistry::Instance().EnterModalLoop(); }

ModalScope::~ModalScope() { WindowRegistry::Instance().LeaveModalLoop(); }

bool ModalScope::Active() { return WindowRegistry::Instance().InModalLoop(); }

}  // namespace lumiqo
