#pragma once

#include <QString>

namespace lumiqo {

// Message box styles and answers, with the numbers the handlers compare.
constexpr int vbOKOnly = 0;
constexpr int vbYesNo = 4;
constexpr int vbOK = 1;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The application's title, borne by every message box shown without one.
QString AppTitle();

// A modal box without icon; waits for the answer and returns its number.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

}  // namespace lumiqo
