#include "program/ShellScope.h"

#include "app/Fonts.h"
#include "app/WindowRegistry.h"
#include "ui/Forms.h"

namespace lumiqo {

ShellScope::ShellScope()
{
    // The windows' style first (focus rings), then the fonts (InstallFonts).
    RegisterWindows();
    InstallFonts();
}

ShellScope::~ShellScope() { WindowRegistry::DestroyAll(); }

}  // namespace lumiqo
