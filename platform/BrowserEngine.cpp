#include "platform/BrowserEngine.h"

#include "app/LazyModule.h"
#include "platform/GlShareContext.h"

namespace lumiqo {
namespace {

using CreatePane = WebBrowser* (*)(PaneKind, QWidget*);
using Prepare = void (*)();

LazyModule& BrowserModule()
{
    static LazyModule module(QStringLiteral("lumiqo_browser"), EnsureShareContext, [] {
        // On the main thread: the engine's profile and a spare page.
        BrowserModule().EntryPoint<Prepare>("lumiqo_PrepareBrowserEngine")();
    });
    return module;
}

}  // namespace

void PrepareBrowserEngine()
{
    FreeShareContextAtExit();
    BrowserModule().LoadInBackground();
}

WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent)
{
    FreeShareContextAtExit();
    return BrowserModule().EntryPoint<CreatePane>("lumiqo_CreateBrowserPane")(kind, parent);
}

}  // namespace lumiqo
