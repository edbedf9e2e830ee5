// A program whose handler raises a failure: the shell test runs it and reads
// what the failure report said and how the program ended.
#include "app/Application.h"
#include "app/Failure.h"
#include "app/Fonts.h"
#include "tests/support/GuiTest.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FailingWidget : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override
    {
        lumiqo::RaiseFailure(521, QStringLiteral("无法打开剪贴板"));
        // Never reached: the handler stops at the failure.
        std::puts("handler went on");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    lumiqo::Application app(argc, argv);
    lumiqo::InstallFonts();
    FailingWidget widget;
    widget.resize(100, 100);
    widget.show();
    // Prints each box it answers, for the test to read.
    lumiqo::test::BoxAnswerer answerer;
    QObject::connect(&answerer, &lumiqo::test::BoxAnswerer::Answered, [](const lumiqo::test::SeenBox& box) {
        std::printf("title=%s\ntext=%s\n", qPrintable(box.title), qPrintable(box.text));
        std::fflush(stdout);
    });
    QTimer::singleShot(0, &widget, [&widget] {
        if (QTest::qWaitForWindowExposed(&widget))
            QTest::mouseClick(&widget, Qt::LeftButton);
    });
    return app.exec();
}
