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
        PrepareSparePage();
    }

    bool SparePageWaits() const override { return SparePageReady(); }

    void OnSparePageReady(void (*ready)()) override { SetSparePageReadyCallback(ready); }

    WebBrowser* CreatePane(PaneKind kind, QWidget* parent) override
    {
        if (kind == PaneKind::Page)
            return new WebEngineBrowser(parent);
        return new ReplyBrowser(parent);
    }
};

}  // namespace
}  // namespace lumiqo

lumiqo::BrowserModule* lumiqo_BrowserModule(int wanted, int* built)
{
    return lumiqo::ModuleEntry<lumiqo::BrowserModule>::Offer(wanted, built, [] {
        static lumiqo::WebEngineModule module;
        return &module;
    });
}
