#include "platform/browser/SparePage.h"

#include "platform/SearchReadiness.h"
#include "platform/browser/EngineProfile.h"
#include "platform/browser/ServicePage.h"

#include <QCoreApplication>
#include <QTimer>

namespace lumiqo {

void SparePage::Prepare()
{
    if (page_)
        return;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        // Registered after the engine's own clean-up (which starting the
        // engine registers), so it runs before it.
        EngineProfile();
        qAddPostRoutine([] { delete ModuleSparePage().page_.data(); });
        cleanupRegistered = true;
    }
    qCDebug(lcReadiness) << "spare page made";
    auto* page = new ServicePage;
    page_ = page;
    ready_ = false;
    connect(page, &QWebEnginePage::loadFinished, this, [this, page] {
        if (page_ != page || ready_)
            return;
        ready_ = true;
        qCDebug(lcReadiness) << "spare page ready";
        // Told from the event loop, not from inside the engine's signal;
        // taken meanwhile, it is not told at all.
        QMetaObject::invokeMethod(
            this,
            [this, page] {
                if (page_ == page && ready_)
                    emit SparePageReady();
            },
            Qt::QueuedConnection);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, page] {
        if (page_ != page)
            return;
        // Of no use to the next pane without its renderer; adopting it would
        // crash the view that takes it.
        qCDebug(lcReadiness) << "spare page dropped: its renderer died";
        const bool waited = Waits();
        page_.clear();
        ready_ = false;
        page->deleteLater();
        // From the event loop too.
        if (waited) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!Waits())
                        emit SparePageGone();
                },
                Qt::QueuedConnection);
        }
        QTimer::singleShot(0, this, &SparePage::Prepare);
    });
    page->load(QUrl(QStringLiteral("about:blank")));
}

ServicePage* SparePage::Take()
{
    if (!Waits())
        return nullptr;
    ServicePage* page = page_;
    page_.clear();
    ready_ = false;
    qCDebug(lcReadiness) << "spare page taken";
    // At once: whoever reads readiness next must not count on it.
    emit SparePageGone();
    return page;
}

}  // namespace lumiqo
