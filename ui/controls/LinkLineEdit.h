#pragma once

#include <QLineEdit>

namespace lumiqo {

// A line edit for links that may be megabytes long. It holds, returns and
// selects the whole text as any line edit does; it only draws a long text
// from the part that can be seen, since QLineEdit shapes the whole line on
// every paint, which for a link of 2 MiB takes most of a second.
class LinkLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit LinkLineEdit(QWidget* parent);

    // Texts up to this many characters are drawn by QLineEdit itself; of a
    // longer one, as many characters as could ever fit in the box are drawn.
    static constexpr qsizetype kDrawnWhole = 1024;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumiqo
