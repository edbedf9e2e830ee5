#include "platform/BrowserEngine.h"

#include "app/LazyModule.h"
#include "platform/BrowserModule.h"
#include "platform/GlShareContext.h"
#include "platform/SearchReadiness.h"

namespace lumiqo {
namespace {

LazyModule& Loader()
{
    static LazyModule module(QStringLiteral("lumiqo_browser"), EnsureShareContext);
    return module;
}

// Loads the module first if need be.
BrowserModule* Module() { return Loader().Get<BrowserModule>(); }

}  // namespace

BrowserEngine::BrowserEngine(QObject* parent) : QObject(parent)
{
    if (Loader().IsLoaded())
        FollowSparePage();
    // Loading begun by another: told of its end all the same.
    else if (Loader().IsLoading())
        Load();
}

BrowserEngine::Stage BrowserEngine::Now() const
{
    if (Loader().IsLoaded())
        return Stage::Loaded;
    if (Loader().HasFailed())
        return Stage::Failed;
    return Loader().IsLoading() ? Stage::Loading : Stage::Idle;
}

void BrowserEngine::Load()
{
    FreeShareContextAtExit();
    Loader().LoadInBackground();
    // Told once loading ends, or at once when it has (a pane may have
    // loaded the module without waiting for this).
    if (!waiting_) {
        waiting_ = true;
        Loader().OnLoadEnded(this, [this] { LoadEnded(); });
    }
}

void BrowserEngine::LoadEnded()
{
    // On the main thread, once loading has ended.
    if (Loader().IsLoaded()) {
        qCDebug(lcReadiness) << "browser module loaded";
        FollowSparePage();
        QMetaObject::invokeMethod(this, &BrowserEngine::Loaded, Qt::QueuedConnection);
    } else {
        qCDebug(lcReadiness) << "browser module failed to load";
        QMetaObject::invokeMethod(this, &BrowserEngine::LoadFailed, Qt::QueuedConnection);
    }
}

void BrowserEngine::FollowSparePage()
{
    SparePageSource* spare = Module()->SparePage();
    connect(spare, &SparePageSource::SparePageReady, this, &BrowserEngine::SparePageReady, Qt::UniqueConnection);
    connect(spare, &SparePageSource::SparePageGone, this, &BrowserEngine::SparePageGone, Qt::UniqueConnection);
}

void BrowserEngine::Start()
{
    Load();
    if (Loader().IsLoaded())
        Module()->StartEngine();
}

bool BrowserEngine::SparePageWaits() const { return Loader().IsLoaded() && Module()->SparePage()->Waits(); }

WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent)
{
    FreeShareContextAtExit();
    // The pane starts the engine itself if nothing has yet.
    return Module()->CreatePane(kind, parent);
}

}  // namespace lumiqo
