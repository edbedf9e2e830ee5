#include "platform/PaneMaker.h"

#include <utility>

namespace lumiqo {
namespace {

// The innermost scope in place, or none: the program never sets one.
PaneMakerScope* current = nullptr;

}  // namespace

PaneMakerScope::PaneMakerScope(PaneMaker maker) : maker_(std::move(maker)), before_(current) { current = this; }

PaneMakerScope::~PaneMakerScope() { current = before_; }

WebBrowser* MakeBrowserPane(PaneKind kind, QWidget* parent)
{
    if (current)
        return current->maker_(kind, parent);
    return CreateBrowserPane(kind, parent);
}

}  // namespace lumiqo
