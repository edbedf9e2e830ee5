// Lumiqo against the stand-in, quit while the selection window shows the
// result list: the lifecycle test reads how it ended. Given a signal number,
// it sends itself that signal instead of quitting.
#include "app/Application.h"
#include "app/Endpoints.h"
#include "platform/WebBrowser.h"
#include "program/Startup.h"
#include "tools/standin/StandinService.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace lumiqo;
    Application app(argc, argv);
    const int signal = argc > 1 ? std::atoi(argv[1]) : 0;
    StandinService service;
    if (!service.Listen())
        return 1;
    UseEndpoints(service.Endpoints());
    QTimer::singleShot(0, [signal] {
        Form1* form1 = &*forms::Form1();
        form1->Text1->setText(QStringLiteral("晴天"));
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        // The search goes ahead as soon as it is ready.
        if (!QTest::qWaitFor([] { return WindowRegistry::Peek(FormClass::Form2).IsLoaded(); }, 60000))
            std::exit(3);
        QObject::connect(forms::Form2()->wb1, &WebBrowser::DocumentComplete, [signal] {
            std::puts("quitting with the list shown");
            std::fflush(stdout);
            if (signal)
                ::kill(::getpid(), signal);
            else
                QCoreApplication::quit();
        });
    });
    return RunApplication(app);
}
