#pragma once

#include "app/ModuleEntry.h"

class QObject;

namespace lumiqo {

class MediaEngine;

// What the media module (GStreamer and the audio stack) offers the program,
// which loads it on the first address played, or ahead of it when the user
// is about to play. The module exports one entry point, lumiqo_MediaModule,
// that returns it.
class MediaModule {
public:
    // Starts the audio stack on a worker thread; returns at once.
    virtual void Prepare() = 0;
    virtual MediaEngine* CreateEngine(QObject* parent) = 0;

protected:
    ~MediaModule() = default;
};

}  // namespace lumiqo

// Declared once for both sides (see platform/BrowserModule.h).
LUMIQO_MODULE_ENTRY(MediaModule, 1)
