#include "platform/GlShareContext.h"

#include "platform/SearchReadiness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLContext>

#include <atomic>

// Qt's own hook for the context that all OpenGL contexts share.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace lumiqo {
namespace {

// Only the context made here: one that Qt made at start-up is Qt's.
std::atomic<QOpenGLContext*> g_ownShareContext = nullptr;

void DeleteShareContext()
{
    QOpenGLContext* context = g_ownShareContext.exchange(nullptr);
    if (!context)
        return;
    if (QOpenGLContext::globalShareContext() == context)
        qt_gl_set_global_share_context(nullptr);
    delete context;
    // The share group goes with its last context, by deleteLater, and no
    // event loop runs any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void EnsureShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    if (!context->create()) {
        qCDebug(lcReadiness) << "no OpenGL share context: the engine draws in software";
        delete context;
        return;
    }
    qCDebug(lcReadiness) << "OpenGL share context made";
    // The context and its share group, both made on this thread.
    context->shareGroup()->moveToThread(qApp->thread());
    context->moveToThread(qApp->thread());
    qt_gl_set_global_share_context(context);
    g_ownShareContext = context;
}

void FreeShareContextAtExit()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Post routines run last registered, first run: registered before the
    // engine's module is loaded, this runs after the engine's clean-up.
    qAddPostRoutine(DeleteShareContext);
}

}  // namespace lumiqo
