#pragma once

#include "app/ModuleEntry.h"
#include "platform/BrowserEngine.h"

#include <QObject>

class QWidget;

namespace lumiqo {

class WebBrowser;

// The spare page the module keeps for the next pane, as the program sees it:
// whether one waits, and a signal each time that changes.
class SparePageSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool Waits() const = 0;

signals:
    // A spare page has become ready for the next pane.
    void SparePageReady();
    // The page that waited is gone: a pane took it, or it was dropped.
    void SparePageGone();
};

// What the browser module (the web engine and the panes built on it) offers
// the program, which loads it only when a search is coming. The module
// exports one entry point, lumiqo_BrowserModule, that returns it.
class BrowserModule {
public:
    // Starts the engine and makes a spare page, if that is not done yet.
    virtual void StartEngine() = 0;
    // The module's spare page; it lives as long as the module.
    virtual SparePageSource* SparePage() = 0;
    // A pane of the given kind; it starts the engine itself if need be.
    virtual WebBrowser* CreatePane(PaneKind kind, QWidget* parent) = 0;

protected:
    ~BrowserModule() = default;
};

}  // namespace lumiqo

// Declared once for both sides: the module's definition and the loader's
// pointer type cannot drift apart, and a module built for another version
// of the interface is refused.
LUMIQO_MODULE_ENTRY(BrowserModule, 2)
