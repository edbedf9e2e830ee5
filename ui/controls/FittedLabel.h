#pragma once

#include <QLabel>

namespace lumiqo {

// A word-wrapped label whose text is raised just enough to end inside its
// box, for faces whose leading is larger than the layout was drawn for.
class FittedLabel : public QLabel {
    Q_OBJECT

public:
    FittedLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumiqo
