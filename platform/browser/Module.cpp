// The browser module's entry points, found by name when the module is loaded
// (see platform/BrowserEngine.h).
#include "platform/BrowserEngine.h"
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

// Called when a search is coming, before the first pane is made.
extern "C" Q_DECL_EXPORT void lumiqo_PrepareBrowserEngine() { lumiqo::PrepareSparePage(); }
