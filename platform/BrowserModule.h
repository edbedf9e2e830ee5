#pragma once

#include "app/ModuleEntry.h"
#include "platform/BrowserEngine.h"

class QWidget;

namespace lumiqo {

class WebBrowser;

// What the browser module (the web engine and the panes built on it) offers
// the program, which loads it only when a search is coming. The module
// exports one entry point, lumiqo_BrowserModule, that returns it.
class BrowserModule {
public:
    // Starts the engine and makes a spare page, if that is not done yet.
    virtual void StartEngine() = 0;
    // Whether a spare page waits, ready for the next pane.
    virtual bool SparePageWaits() const = 0;
    // Calls `ready` whenever a spare page has become ready.
    virtual void OnSparePageReady(void (*ready)()) = 0;
    // A pane of the given kind; it starts the engine itself if need be.
    virtual WebBrowser* CreatePane(PaneKind kind, QWidget* parent) = 0;

protected:
    ~BrowserModule() = default;
};

}  // namespace lumiqo

// Declared once for both sides: the module's definition and the loader's
// pointer type cannot drift apart, and a module built for another version
// of the interface is refused.
LUMIQO_MODULE_ENTRY(BrowserModule, 1)
