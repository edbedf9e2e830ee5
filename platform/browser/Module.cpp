// The browser module's entry points, found by name when the module is loaded
// (see platform/BrowserEngine.h).
#include "platform/BrowserEngine.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ReplyBrowser.h"
#include "platform/browser/SparePage.h"
#include "platform/browser/WebEngineBrowser.h"

extern "C" Q_DECL_EXPORT lumiqo::WebBrowser* lumiqo_CreateBrowserPane(lumiqo::PaneKind kind, QWidget* parent)
{
    using namespace lumiqo;
    if (kind == PaneKind::Page)
        return new WebEngineBrowser(parent);
    return new ReplyBrowser(parent);
}

// Starts the engine and makes a spare page, if that is not done yet.
extern "C" Q_DECL_EXPORT void lumiqo_StartBrowserEngine()
{
    lumiqo::EngineProfile();
    lumiqo::PrepareSparePage();
}

extern "C" Q_DECL_EXPORT bool lumiqo_SparePageWaits() { return lumiqo::SparePageReady(); }

extern "C" Q_DECL_EXPORT void lumiqo_OnSparePageReady(void (*ready)()) { lumiqo::SetSparePageReadyCallback(ready); }
