#pragma once

#include <QString>

class QWidget;

namespace lumiqo {

// Tells a screen reader something that happened away from the focus (a link
// arrived, a choice found nothing, the player changed state) without showing
// anything: a notification of the window that assistive technology presents
// as it appears, with the text as its name. Nothing on the screen changes.
void Announce(QWidget* window, const QString& text);

// A text of any length, as a screen reader should be handed it: one longer
// than `most` characters by its start and its length.
QString InShort(const QString& text, qsizetype most = 120);

}  // namespace lumiqo
