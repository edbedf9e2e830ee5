#include "ui/Forms.h"

#include "ui/info/QQ.h"
#include "ui/info/help.h"
#include "ui/info/kongjian.h"
#include "ui/info/weixin.h"
#include "ui/main/Form1.h"
#include "ui/select/SelectionForm.h"
#include "ui/select/SelectionModule.h"

namespace lumiqo {
namespace forms {

SharedForm<lumiqo::Form1> Form1() { return SharedForm<lumiqo::Form1>(WindowRegistry::Slot(FormClass::Form1)); }
SharedForm<lumiqo::SelectionForm> Form2()
{
    return SharedForm<lumiqo::SelectionForm>(WindowRegistry::Slot(FormClass::Form2));
}
SharedForm<lumiqo::help> help() { return SharedForm<lumiqo::help>(WindowRegistry::Slot(FormClass::help)); }
SharedForm<lumiqo::kongjian> kongjian()
{
    return SharedForm<lumiqo::kongjian>(WindowRegistry::Slot(FormClass::kongjian));
}
SharedForm<lumiqo::QQ> QQ() { return SharedForm<lumiqo::QQ>(WindowRegistry::Slot(FormClass::QQ)); }
SharedForm<lumiqo::weixin> weixin() { return SharedForm<lumiqo::weixin>(WindowRegistry::Slot(FormClass::weixin)); }

}  // namespace forms

void RegisterWindows()
{
    WindowRegistry::SetFactory(FormClass::Form1, [] { return new Form1; });
    WindowRegistry::SetFactory(FormClass::Form2, [] { return CreateSelectionForm(); });
    WindowRegistry::SetFactory(FormClass::help, [] { return new help; });
    WindowRegistry::SetFactory(FormClass::kongjian, [] { return new kongjian; });
    WindowRegistry::SetFactory(FormClass::QQ, [] { return new QQ; });
    WindowRegistry::SetFactory(FormClass::weixin, [] { return new weixin; });
}

}  // namespace lumiqo
