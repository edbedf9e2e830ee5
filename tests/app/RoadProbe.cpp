// Lumiqo against the stand-in, walked once as a user walks it: a search, a
// page that cannot be reached, a song chosen, its link played; then it quits.
// The clean-run test reads what it printed and what it left on disk.
#include "app/Application.h"
#include "app/Endpoints.h"
#include "platform/MediaPlayer.h"
#include "platform/WebBrowser.h"
#include "program/Startup.h"
#include "tools/standin/StandinService.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QLineEdit>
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

bool Walk(const StandinService& service)
{
    // Where it got to, for the test to say when it stops short.
    const auto step = [](const char* what) {
        std::printf("step: %s\n", what);
        std::fflush(stdout);
    };
    Form1* form1 = &*forms::Form1();
    QTest::keyClicks(form1->Text1, QStringLiteral("qingtian"));
    QTest::mouseClick(form1->Command1, Qt::LeftButton);
    // The search goes ahead as soon as it is ready.
    if (!QTest::qWaitFor([] { return WindowRegistry::Peek(FormClass::Form2).IsLoaded(); }, 60000))
        return false;
    Form2* form2 = &*forms::Form2();
    step("list");
    if (!WaitForCompletion(form2->wb1, [&] { return form2->wb1->LocationURL().contains(QLatin1String("NSearch")); }))
        return false;
    // A page that cannot be reached: the pane shows its error page.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    step("refused");
    form2->wb1->Navigate(refused);
    if (!WaitForCompletion(form2->wb1, [&] { return form2->wb1->LocationURL() == refused; }))
        return false;
    const QString song = service.SongAddress(StandinService::kSong);
    step("song");
    form2->wb1->Navigate(song);
    if (!WaitForCompletion(form2->wb1, [&] { return form2->Command1->isEnabled(); }))
        return false;
    step("choose");
    QSignalSpy linked(form1->Text2, &QLineEdit::textChanged);
    QTest::mouseClick(form2->Command1, Qt::LeftButton);
    if (!linked.wait(kTimeoutMs))
        return false;
    step("play");
    QTest::mouseClick(form1->Command4, Qt::LeftButton);
    return QTest::qWaitFor([&] { return form1->wm1->State() == PlayState::Playing; }, kTimeoutMs);
}

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    StandinService service;
    if (!service.Listen())
        return 1;
    UseEndpoints(service.Endpoints());
    int code = 0;
    QTimer::singleShot(0, [&] {
        if (Walk(service))
            std::puts("walked the whole road");
        else
            code = 1;
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int ended = RunApplication(app);
    return code ? code : ended;
}
