#include "platform/media/AudioStack.h"

#include <QThreadPool>

#include <gst/gst.h>

#include <mutex>

namespace lumiqo {

void StartAudioStack()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A GStreamer that cannot start leaves every element unmade, and
        // every address then fails to open with a message on the bar.
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            qWarning("lumiqo：音频系统无法启动：%s", error ? error->message : "");
            g_clear_error(&error);
        }
    });
}

void StartAudioStackInBackground()
{
    // The global pool is waited for at the end of the run.
    QThreadPool::globalInstance()->start([] { StartAudioStack(); });
}

}  // namespace lumiqo
