#include "platform/MediaEngine.h"

#include "app/LazyModule.h"
#include "platform/MediaModule.h"

namespace lumiqo {
namespace {

MediaModule* Module();

LazyModule& Loader()
{
    static LazyModule module(QStringLiteral("lumiqo_media"), {}, [] {
        // On the main thread, once loading has ended; a module that failed
        // is reported when it is asked for.
        if (Loader().IsLoaded())
            Module()->Prepare();
    });
    return module;
}

MediaModule* Module() { return Loader().Get<MediaModule>(); }

}  // namespace

MediaEngine* MediaEngine::Create(QObject* parent) { return Module()->CreateEngine(parent); }

void MediaEngine::Prepare() { Loader().LoadInBackground(); }

}  // namespace lumiqo
