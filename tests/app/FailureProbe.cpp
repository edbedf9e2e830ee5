// A program whose handler raises a failure: the shell test runs it and reads
// what the failure report said and how the program ended.
//   failure_probe               a click's handler raises failure 521
//   failure_probe module NAME   loads the probe module NAME and prints its
//                               answer, or the failure that refused it
#include "app/Application.h"
#include "app/Failure.h"
#include "app/Fonts.h"
#include "app/LazyModule.h"
#include "tests/app/ProbeModule.h"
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
    // Prints each box it answers, for the test to read.
    lumiqo::test::BoxAnswerer answerer;
    QObject::connect(&answerer, &lumiqo::test::BoxAnswerer::Answered, [](const lumiqo::test::SeenBox& box) {
        std::printf("title=%s\ntext=%s\n", qPrintable(box.title), qPrintable(box.text));
        std::fflush(stdout);
    });
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("module")) {
        lumiqo::LazyModule module(arguments.at(2));
        QTimer::singleShot(0, &app, [&module] {
            std::printf("answer=%d\n", module.Get<lumiqo::ProbeModule>()->Answer());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return app.exec();
    }
    FailingWidget widget;
    widget.resize(100, 100);
    widget.show();
    QTimer::singleShot(0, &widget, [&widget] {
        if (QTest::qWaitForWindowExposed(&widget))
            QTest::mouseClick(&widget, Qt::LeftButton);
    });
    return app.exec();
}
