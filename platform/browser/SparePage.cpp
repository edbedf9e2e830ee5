#include "platform/browser/SparePage.h"

#include "platform/SearchReadiness.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ServicePage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace lumiqo {
namespace {

QPointer<ServicePage> g_spare;
bool g_spareReady = false;
void (*g_readyCallback)() = nullptr;

void DeleteSparePage() { delete g_spare.data(); }

}  // namespace

void PrepareSparePage()
{
    if (g_spare)
        return;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        // Registered after the engine's own clean-up (which starting the
        // engine registers), so it runs before it.
        EngineProfile();
        qAddPostRoutine(DeleteSparePage);
        cleanupRegistered = true;
    }
    qCDebug(lcReadiness) << "spare page made";
    auto* page = new ServicePage;
    g_spare = page;
    g_spareReady = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [page] {
        if (g_spare != page || g_spareReady)
            return;
        g_spareReady = true;
        qCDebug(lcReadiness) << "spare page ready";
        if (g_readyCallback)
            g_readyCallback();
    });
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page, [page] {
        if (g_spare != page)
            return;
        // Of no use to the next pane without its renderer; adopting it would
        // crash the view that takes it.
        qCDebug(lcReadiness) << "spare page dropped: its renderer died";
        g_spare.clear();
        page->deleteLater();
        QTimer::singleShot(0, qApp, &PrepareSparePage);
    });
    page->load(QUrl(QStringLiteral("about:blank")));
}

ServicePage* TakeSparePage()
{
    if (!g_spare || !g_spareReady)
        return nullptr;
    ServicePage* page = g_spare;
    g_spare.clear();
    qCDebug(lcReadiness) << "spare page taken";
    return page;
}

bool SparePageReady() { return g_spare && g_spareReady; }

ServicePage* WaitingSparePage() { return g_spare; }

void SetSparePageReadyCallback(void (*ready)()) { g_readyCallback = ready; }

}  // namespace lumiqo
