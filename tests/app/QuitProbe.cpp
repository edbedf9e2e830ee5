// Lumiqo against the stand-in, quit while the selection window shows the
// result list: the lifecycle test reads how it ended.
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

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace lumiqo;
    Application app(argc, argv);
    StandinService service;
    if (!service.Listen())
        return 1;
    UseEndpoints(service.Endpoints());
    QTimer::singleShot(0, [] {
        Form1* form1 = &*forms::Form1();
        form1->Text1->setText(QStringLiteral("晴天"));
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        QObject::connect(forms::Form2()->wb1, &WebBrowser::DocumentComplete, [] {
            std::puts("quitting with the list shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
    return RunApplication(app);
}
