#pragma once

#include "platform/BrowserEngine.h"

#include <functional>

class QWidget;

namespace lumiqo {

class WebBrowser;

// Where a window gets its browser panes. The module's panes
// (CreateBrowserPane) unless a PaneMakerScope is in place: the window tests
// that need no real page give the selection window panes of their own, and
// so never load the web engine.
using PaneMaker = std::function<WebBrowser*(PaneKind kind, QWidget* parent)>;

WebBrowser* MakeBrowserPane(PaneKind kind, QWidget* parent);

// For as long as it lives, panes come from `maker`; the maker before it is
// put back at its end. Scopes nest, and end in the reverse order.
class PaneMakerScope {
public:
    explicit PaneMakerScope(PaneMaker maker);
    ~PaneMakerScope();
    PaneMakerScope(const PaneMakerScope&) = delete;
    PaneMakerScope& operator=(const PaneMakerScope&) = delete;

private:
    friend WebBrowser* MakeBrowserPane(PaneKind kind, QWidget* parent);

    PaneMaker maker_;
    PaneMakerScope* before_;
};

}  // namespace lumiqo
