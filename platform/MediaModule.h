#pragma once

#include <QtGlobal>

class QObject;

namespace lumiqo {

class MediaEngine;

// What the media module (Qt Multimedia and the audio stack) offers the
// program, which loads it on the first address played. The module exports
// one entry point, lumiqo_MediaModule, that returns it.
class MediaModule {
public:
    virtual MediaEngine* CreateEngine(QObject* parent) = 0;

protected:
    ~MediaModule() = default;
};

}  // namespace lumiqo

// Declared once for both sides (see platform/BrowserModule.h).
extern "C" Q_DECL_EXPORT lumiqo::MediaModule* lumiqo_MediaModule();
