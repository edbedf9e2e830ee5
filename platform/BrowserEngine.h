#pragma once

class QWidget;

namespace lumiqo {

class WebBrowser;

// The two kinds of browser pane: one that shows the service's pages in the
// web engine, and one that reads a tagged reply as it was served.
enum class PaneKind { Page, Reply };

// The panes live in the browser module (with the web engine), loaded when a
// search is first coming, so that start-up never pays for the engine.

// A search is coming: gets the module and its engine ready in the background
// (OpenGL's shared context and the module's libraries on a worker thread, then
// the engine's profile and a spare page on the main thread). Returns at once;
// later calls do nothing.
void PrepareBrowserEngine();

// A browser pane, made by the module; whatever preparation is left is done
// first. A module that cannot be loaded ends the application.
WebBrowser* CreateBrowserPane(PaneKind kind, QWidget* parent);

}  // namespace lumiqo
