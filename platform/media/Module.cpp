// The media module's one entry point (see platform/MediaModule.h).
#include "platform/MediaModule.h"

#include "platform/media/QtMediaEngine.h"

namespace lumiqo {
namespace {

class QtMediaModule final : public MediaModule {
public:
    MediaEngine* CreateEngine(QObject* parent) override { return new QtMediaEngine(parent); }
};

}  // namespace
}  // namespace lumiqo

lumiqo::MediaModule* lumiqo_MediaModule()
{
    static lumiqo::QtMediaModule module;
    return &module;
}
