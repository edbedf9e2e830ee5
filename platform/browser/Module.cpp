// The browser module's one entry point (see platform/BrowserModule.h).
#include "platform/BrowserModule.h"

#include "platform/browser/AccessibleFocus.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ReplyBrowser.h"
#include "platform/browser/SparePage.h"
#include "platform/browser/WebEngineBrowser.h"

namespace lumiqo {
namespace {

class WebEngineModule final : public BrowserModule {
public:
    void StartEngine() override
    {
        EngineProfile();
        FollowAccessibleFocusIntoPages();
        spare_.Prepare();
    }

    SparePageSource* SparePage() override { return &spare_; }

    WebBrowser* CreatePane(PaneKind kind, QWidget* parent) override
    {
        if (kind == PaneKind::Page)
            return new WebEngineBrowser(parent);
        return new ReplyBrowser(parent);
    }

    // Public for ModuleSparePage: the panes take from it.
    class SparePage spare_;
};

WebEngineModule& TheModule()
{
    static WebEngineModule module;
    return module;
}

}  // namespace

SparePage& ModuleSparePage() { return TheModule().spare_; }

}  // namespace lumiqo

lumiqo::BrowserModule* lumiqo_BrowserModule(int wanted, int* built)
{
    return lumiqo::ModuleEntry<lumiqo::BrowserModule>::Offer(wanted, built, [] { return &lumiqo::TheModule(); });
}
