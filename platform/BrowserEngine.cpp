/*
 * Stands between the program and the browser module, which one LazyModule loads on first need.
 * Loading and spare pages are both reported through the Progress signal, on which a caller can
 * take the next step.
 */
#include "platform/BrowserEngine.h"

#include "app/LazyModule.h"
#include "platform/BrowserModule.h"
#include "platform/GlShareContext.h"
#include "platform/SearchReadiness.h"

namespace lumiqo {
namespace {

void AnnounceProgress()
{
    // Queued, so listeners run from the event loop and not inside the call that made the progress.
    QMetaObject::invokeMethod(&BrowserEngineEvents::Instance(), &BrowserEngineEvents::Progress, Qt::QueuedConnection);
}

// Declared ahead because the loader's callback and Module call each other.
BrowserModule* Module();

LazyModule& Loader()
{
    static LazyModule module(QStringLiteral("lumiqo_browser"), EnsureShareContext, [] {
        // On the main thread, once loading has ended.
        if (Loader().IsLoaded()) {
            qCDebug(lcReadiness) << "browser module loaded";
            Module()->OnSparePageReady(&AnnounceProgress);
        } else {
            qCDebug(lcReadiness) << "browser module failed to load";
        }
        AnnounceProgress();
    });
    return module;
}

// Loads the module first if need be.
BrowserModule* Module() { return Loader().Get<BrowserModule>(); }

}  // namespace

BrowserEngineEvents& BrowserEngineEvents::Instance()
{
    static BrowserEngineEvents events;
    return events;
}

void LoadBrowserEngine()
{
    FreeShareContextAtExit();
    Loader().LoadInBackground();
}

bool BrowserEngineLoading() { return Loader().IsLoading(); }

bool BrowserEngineLoaded() { return Loader().IsLoaded(); }

bool BrowserEngineFailed() { return Loader().HasFailed(); }

void StartBrowserEngine()
{
    LoadBrowserEngine();
    // While loading is still under way this call starts no engine; it has to be made again after
    // Progress.
    if (Loader().IsLoaded())
        Module()->StartEngine();
}

// The loaded test comes first because Module() would itself load the module.
bool SparePageWaits() { return Loader().IsLoaded() && Module()->SparePageWaits(); }

void OnBrowserEngineProgress(QObject* context, std::function<void()> progress)
{
    QObject::connect(&BrowserEngineEvents::Instance(), &BrowserEngineEvents::Progress, context, std::move(progress));
}

WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent)
{
    FreeShareContextAtExit();
    // The pane starts the engine itself if nothing has yet.
    return Module()->CreatePane(kind, parent);
}

}  // namespace lumiqo
