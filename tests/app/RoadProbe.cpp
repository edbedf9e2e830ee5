// Lumiqo against the stand-in, walked once as a user walks it: a search, a
// page that cannot be reached, a song chosen, its link played; then it quits.
// The clean-run test reads what it printed and what it left on disk.
#include "app/Application.h"
#include "platform/MediaPlayer.h"
#include "platform/WebBrowser.h"
#include "program/Startup.h"
#include "tools/road/Road.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using namespace lumiqo;

constexpr int kTimeoutMs = 30000;

bool WaitForCompletion(WebBrowser* pane, const std::function<bool()>& done)
{
    QSignalSpy complete(pane, &WebBrowser::DocumentComplete);
    while (!done()) {
        if (!complete.wait(kTimeoutMs))
            return false;
    }
    return true;
}

bool Walk(Road& road)
{
    // Where it got to, for the test to say when it stops short.
    const auto step = [](const char* what) {
        std::printf("step: %s\n", what);
        std::fflush(stdout);
    };
    step("list");
    if (!road.Search(QStringLiteral("qingtian")))
        return false;
    // A page that cannot be reached: the pane shows its error page.
    Form2* form2 = &*forms::Form2();
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    step("refused");
    form2->wb1->Navigate(refused);
    if (!WaitForCompletion(form2->wb1, [&] { return form2->wb1->LocationURL() == refused; }))
        return false;
    step("choose");
    if (!road.Resolve())
        return false;
    step("play");
    Form1* form1 = &*forms::Form1();
    QTest::mouseClick(form1->Command4, Qt::LeftButton);
    return QTest::qWaitFor([&] { return form1->wm1->State() == PlayState::Playing; }, kTimeoutMs);
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Road road;
    if (!road.UseService())
        return 1;
    int code = 0;
    QTimer::singleShot(0, [&] {
        if (Walk(road)) {
            std::puts("walked the whole road");
        } else {
            std::printf("stopped: %s\n", qPrintable(road.Failure()));
            code = 1;
        }
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int ended = RunApplication(app);
    return code ? code : ended;
}
