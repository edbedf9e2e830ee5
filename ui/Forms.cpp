/*
 * Ties each window class to its FormClass value from both sides: RegisterWindows gives the
 * registry a factory per value, and the forms functions ask for that value and wrap the result in
 * a SharedForm of the class.
 */
#include "ui/Forms.h"

#include "app/FocusRing.h"
#include "ui/controls/Pressable.h"
#include "ui/info/QQ.h"
#include "ui/info/help.h"
#include "ui/info/kongjian.h"
#include "ui/info/weixin.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

namespace lumiqo {
namespace forms {
namespace {

template <class T>
SharedForm<T> Reach(FormClass formClass)
{
    // The registry is given formClass alone, so T has to name the same window as that value.
    return SharedForm<T>(WindowRegistry::Reach(formClass));
}

}  // namespace

SharedForm<lumiqo::Form1> Form1() { return Reach<lumiqo::Form1>(FormClass::Form1); }
SharedForm<lumiqo::Form2> Form2() { return Reach<lumiqo::Form2>(FormClass::Form2); }
SharedForm<lumiqo::help> help() { return Reach<lumiqo::help>(FormClass::help); }
SharedForm<lumiqo::kongjian> kongjian() { return Reach<lumiqo::kongjian>(FormClass::kongjian); }
SharedForm<lumiqo::QQ> QQ() { return Reach<lumiqo::QQ>(FormClass::QQ); }
SharedForm<lumiqo::weixin> weixin() { return Reach<lumiqo::weixin>(FormClass::weixin); }

}  // namespace forms

void RegisterWindows()
{
    InstallControlAccessibility();
    InstallFocusRings();
    // Here Form1 is the class; inside forms the function of that name hides it, hence
    // lumiqo::Form1 there.
    WindowRegistry::SetFactory(FormClass::Form1, [] { return new Form1; });
    WindowRegistry::SetFactory(FormClass::Form2, [] { return new Form2; });
    WindowRegistry::SetFactory(FormClass::help, [] { return new help; });
    WindowRegistry::SetFactory(FormClass::kongjian, [] { return new kongjian; });
    WindowRegistry::SetFactory(FormClass::QQ, [] { return new QQ; });
    WindowRegistry::SetFactory(FormClass::weixin, [] { return new weixin; });
}

}  // namespace lumiqo
