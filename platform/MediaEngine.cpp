#include "platform/MediaEngine.h"

#include "app/LazyModule.h"
#include "platform/MediaModule.h"

namespace lumiqo {

MediaEngine* MediaEngine::Create(QObject* parent)
{
    static LazyModule module(QStringLiteral("lumiqo_media"), "lumiqo_MediaModule");
    return module.Interface<decltype(&lumiqo_MediaModule)>()->CreateEngine(parent);
}

}  // namespace lumiqo
