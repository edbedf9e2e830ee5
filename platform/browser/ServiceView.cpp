/*
 * Builds a fresh standard context menu for each request, trims it and shows it without blocking.
 */
#include "platform/browser/ServiceView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEnginePage>

namespace lumiqo {

ServiceView::ServiceView(QWidget* parent) : QWebEngineView(parent) {}

void ServiceView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Removing only detaches the page's own actions, deleting neither, and does nothing for one
    // the menu lacks.
    for (const auto action : {QWebEnginePage::SavePage, QWebEnginePage::ViewSource})
        menu->removeAction(page()->action(action));
    // The standard menu deletes itself once closed.
    menu->popup(event->globalPos());
}

}  // namespace lumiqo
