// The media module's one entry point (see platform/MediaModule.h).
#include "platform/MediaModule.h"

#include "platform/media/AudioStack.h"
#include "platform/media/GstEngine.h"

namespace lumiqo {
namespace {

class GstMediaModule final : public MediaModule {
public:
    // Returns at once and leaves GStreamer's start to a pool thread; an engine created before that
    // has finished waits for it in StartAudioStack.
    void Prepare() override { StartAudioStackInBackground(); }
    MediaEngine* CreateEngine(QObject* parent) override { return new GstEngine(parent); }
};

}  // namespace
}  // namespace lumiqo

lumiqo::MediaModule* lumiqo_MediaModule(int wanted, int* built)
{
    return lumiqo::ModuleEntry<lumiqo::MediaModule>::Offer(wanted, built, [] {
        // Built when the lambda first runs and kept until the process ends.
        static lumiqo::GstMediaModule module;
        return &module;
    });
}
