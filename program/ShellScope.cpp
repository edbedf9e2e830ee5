/*
 * Ties the windows' set-up and teardown to the lifetime of one object.
 */
#include "program/ShellScope.h"

#include "app/Fonts.h"
#include "app/WindowRegistry.h"
#include "ui/Forms.h"

namespace lumiqo {

ShellScope::ShellScope()
{
    InstallFonts();
    RegisterWindows();
}

ShellScope::~ShellScope() { WindowRegistry::DestroyAll(); }

}  // namespace lumiqo
