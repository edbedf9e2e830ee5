#pragma once

#include <QString>
#include <QUrl>

namespace lumiqo {

// Lumiqo's own pages for what went wrong in the browser pane, in Chinese,
// without scripts: a page that could not be loaded, and a page whose renderer
// died again right after it was reloaded.
QString LoadFailedPage(const QUrl& address, int errorCode);
QString RendererDiedPage(const QUrl& address);

}  // namespace lumiqo
