#pragma once

#include "tests/support/Likeness.h"

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

class QWidget;

namespace lumiqo::test {

// Runs a Qt Test object inside the application object the program itself
// uses, with its fonts and windows set up as at start-up. A test program that
// links the browser module says so.
int RunGuiTest(int argc, char** argv, QObject* testObject, bool linksEngine);

// Types text into a widget key by key, Chinese characters included.
void TypeText(QWidget* widget, const QString& text);

// How a picture control shows its picture, and how its picture looks when
// stretched to fill the control's box.
QImage Shown(QWidget* control);
QImage StretchedToBox(const QPixmap& picture, const QSize& box);

// Clicks the middle of a control with the display's own pointer (XTest),
// as a user's click arrives. False when the click could not be sent.
bool ClickThroughDisplay(QWidget* control);

// Whether the text holds a Chinese character (CJK Unified Ideographs).
bool HasChinese(const QString& text);

// Returns once every timer of this thread due within `ms` from now has fired
// (false if that took over a minute). A coarse timer fires at most 5% late
// and a thread's timers fire in the order of their deadlines, so a precise one
// a little longer, started now, comes after them however slow the machine is.
bool WaitPastTimersDueWithin(int ms);

// Saves a picture of a window as it is on the screen, under the build folder.
void SaveScreenshot(QWidget* window, const QString& name);

// A message box as the user saw it.
struct SeenBox {
    QString text;
    QString title;
    QStringList buttons;
    bool hasIcon = false;
};

// Answers every application-modal message box that appears while it lives,
// pressing the given button with the mouse, and records what each box showed.
class BoxAnswerer : public QObject {
    Q_OBJECT

public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);

    const std::vector<SeenBox>& Boxes() const { return boxes_; }

signals:
    // Raised just before the answer is given.
    void Answered(const lumiqo::test::SeenBox& box);

private:
    void Poll();

    QMessageBox::StandardButton answer_;
    QTimer timer_;
    std::vector<SeenBox> boxes_;
};

}  // namespace lumiqo::test

#define LUMIQO_GUI_TEST_MAIN(TestClass)                            \
    int main(int argc, char** argv)                                \
    {                                                              \
        TestClass test;                                            \
        return lumiqo::test::RunGuiTest(argc, argv, &test, false); \
    }

// For test programs that link the browser module.
#define LUMIQO_ENGINE_TEST_MAIN(TestClass)                        \
    int main(int argc, char** argv)                               \
    {                                                             \
        TestClass test;                                           \
        return lumiqo::test::RunGuiTest(argc, argv, &test, true); \
    }
