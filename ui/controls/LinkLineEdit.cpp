#include "ui/controls/LinkLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace lumiqo {
namespace {

// QLineEdit's own room between the contents rectangle and the text.
constexpr int kHorizontalMargin = 2;

}  // namespace

LinkLineEdit::LinkLineEdit(QWidget* parent) : QLineEdit(parent) {}

void LinkLineEdit::paintEvent(QPaintEvent* event)
{
    const QString& whole = text();
    if (whole.size() <= kDrawnWhole || echoMode() != Normal) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The box shows the start of a long link, as QLineEdit shows it: the
    // frame, then the first characters on the line, with the selection
    // where it falls among them. No glyph narrower than a pixel fits more
    // than the box's width in characters, so the rest is never reached.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    contents = contents.marginsRemoved(textMargins());
    painter.setClipRect(contents);

    qsizetype drawn = std::min<qsizetype>(whole.size(), std::max<qsizetype>(kDrawnWhole, contents.width()));
    if (whole.at(drawn - 1).isHighSurrogate())
        --drawn;
    QTextLayout layout(whole.left(drawn), font(), this);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    const QFontMetrics metrics = fontMetrics();
    const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    const QPointF origin(contents.x() + kHorizontalMargin, top - (qRound(line.ascent()) - metrics.ascent()));

    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText() && selectionStart() < drawn) {
        QTextLayout::FormatRange selected;
        selected.start = selectionStart();
        selected.length = int(std::min<qsizetype>(selectionLength(), drawn - selectionStart()));
        selected.format.setBackground(colours.brush(QPalette::Highlight));
        selected.format.setForeground(colours.brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    layout.draw(&painter, origin, selections, contents);
    if (hasFocus() && !isReadOnly() && cursorPosition() <= drawn)
        layout.drawCursor(&painter, origin, cursorPosition(),
                          style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}

}  // namespace lumiqo
