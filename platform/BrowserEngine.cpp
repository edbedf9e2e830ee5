#include "platform/BrowserEngine.h"

#include "app/LazyModule.h"
#include "platform/GlShareContext.h"

#include <QEventLoop>
#include <QTimer>

namespace lumiqo {
namespace {

using CreatePane = WebBrowser* (*)(PaneKind, QWidget*);
using Start = void (*)();
using Query = bool (*)();
using SetCallback = void (*)(void (*)());

// How long a search waits for a spare page whose renderer is slow to start;
// after that its pane makes a page of its own.
constexpr int kSparePageWaitMs = 10000;

void AnnounceProgress()
{
    QMetaObject::invokeMethod(&BrowserEngineEvents::Instance(), &BrowserEngineEvents::Progress, Qt::QueuedConnection);
}

LazyModule& BrowserModule()
{
    static LazyModule module(QStringLiteral("lumiqo_browser"), EnsureShareContext, [] {
        // On the main thread, once the libraries are in.
        BrowserModule().EntryPoint<SetCallback>("lumiqo_OnSparePageReady")(&AnnounceProgress);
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

void FinishBrowserEngine()
{
    FreeShareContextAtExit();
    // Loads the module now, or waits for the worker loading it.
    BrowserModule().EntryPoint<Start>("lumiqo_StartBrowserEngine")();
    QEventLoop wait;
    QObject::connect(&BrowserEngineEvents::Instance(), &BrowserEngineEvents::Progress, &wait, [&wait] {
        if (SparePageWaits())
            wait.quit();
    });
    if (SparePageWaits())
        return;
    QTimer::singleShot(kSparePageWaitMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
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
