#include "platform/BrowserEngine.h"

#include "app/LazyModule.h"
#include "platform/GlShareContext.h"
#include "platform/SearchReadiness.h"

namespace lumiqo {
namespace {

using CreatePane = WebBrowser* (*)(PaneKind, QWidget*);
using Start = void (*)();
using Query = bool (*)();
using SetCallback = void (*)(void (*)());

void AnnounceProgress()
{
    QMetaObject::invokeMethod(&BrowserEngineEvents::Instance(), &BrowserEngineEvents::Progress, Qt::QueuedConnection);
}

LazyModule& BrowserModule()
{
    static LazyModule module(QStringLiteral("lumiqo_browser"), EnsureShareContext, [] {
        // On the main thread, once loading has ended.
        if (BrowserModule().IsLoaded()) {
            qCDebug(lcReadiness) << "browser module loaded";
            BrowserModule().EntryPoint<SetCallback>("lumiqo_OnSparePageReady")(&AnnounceProgress);
        } else {
            qCDebug(lcReadiness) << "browser module failed to load";
        }
        AnnounceProgress();
    });
    return module;
}

}  // namespace

BrowserEngineEvents& BrowserEngineEvents::Instance()
{
    static BrowserEngineEvents events;
    return events;
}

void LoadBrowserEngine()
{
    FreeShareContextAtExit();
    BrowserModule().LoadInBackground();
}

bool BrowserEngineLoading() { return BrowserModule().IsLoading(); }

bool BrowserEngineLoaded() { return BrowserModule().IsLoaded(); }

bool BrowserEngineFailed() { return BrowserModule().HasFailed(); }

void StartBrowserEngine()
{
    LoadBrowserEngine();
    if (BrowserModule().IsLoaded())
        BrowserModule().EntryPoint<Start>("lumiqo_StartBrowserEngine")();
}

bool SparePageWaits()
{
    return BrowserModule().IsLoaded() && BrowserModule().EntryPoint<Query>("lumiqo_SparePageWaits")();
}

void OnBrowserEngineProgress(QObject* context, std::function<void()> progress)
{
    QObject::connect(&BrowserEngineEvents::Instance(), &BrowserEngineEvents::Progress, context, std::move(progress));
}

WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent)
{
    FreeShareContextAtExit();
    // The pane starts the engine itself if nothing has yet.
    return BrowserModule().EntryPoint<CreatePane>("lumiqo_CreateBrowserPane")(kind, parent);
}

}  // namespace lumiqo
