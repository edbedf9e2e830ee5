#include "platform/MediaEngine.h"

#include "app/LazyModule.h"

namespace lumiqo {

MediaEngine* MediaEngine::Create(QObject* parent)
{
    using Create = MediaEngine* (*)(QObject*);
    static LazyModule module(QStringLiteral("lumiqo_media"));
    return module.EntryPoint<Create>("lumiqo_CreateMediaEngine")(parent);
}

}  // namespace lumiqo
