#pragma once

#include <QWebEngineView>

namespace lumiqo {

// The view of a service page. Its context menu is the engine's own, less
// "保存页面" (Lumiqo keeps no files) and "查看页面源代码" (which would send
// the pane away to a source address).
class ServiceView : public QWebEngineView {
    Q_OBJECT

public:
    explicit ServiceView(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace lumiqo
