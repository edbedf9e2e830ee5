// Times one search (the press of "确定" until the result list has completed)
// and one resolution (the press of "选择完毕" until the link is in the main
// window) against the stand-in service, in real windows. Prints figures only.
#include "app/Application.h"
#include "app/Endpoints.h"
#include "app/Fonts.h"
#include "app/Startup.h"
#include "platform/WebBrowser.h"
#include "tools/standin/StandinService.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/SelectionForm.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumiqo;

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareStartup();
    Application app(argc, argv);
    StandinService service;
    if (!service.listen())
        return 1;
    UseEndpoints(service.Endpoints());
    InstallFonts();
    RegisterWindows();
    forms::Form1().Show();
    Form1* form1 = &*forms::Form1();
    if (!QTest::qWaitForWindowExposed(form1))
        return 1;

    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<double> searches, resolutions;
    for (int run = 0; run < runs; ++run) {
        form1->Text1->setText(QStringLiteral("晴天 %1").arg(run));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(form1->Command1, Qt::LeftButton);
        SelectionForm* form2 = &*forms::Form2();
        QSignalSpy listed(form2->wb1, &WebBrowser::DocumentComplete);
        if (!listed.wait(30000))
            return 1;
        searches.push_back(clock.nsecsElapsed() / 1e6);

        // Real event loops only (QSignalSpy::wait): polling with sleeps would
        // starve the browser engine and time the polling instead.
        QSignalSpy songPage(form2->wb1, &WebBrowser::DocumentComplete);
        form2->wb1->Navigate(QStringLiteral("http://%1/yinyue/%2").arg(service.hostPort()).arg(StandinService::kSong));
        auto* choose = form2->findChild<QPushButton*>(QStringLiteral("Command1"));
        if (!songPage.wait(30000) || !choose->isEnabled())
            return 1;
        form1->Text2->clear();
        QSignalSpy linked(form1->Text2, &QLineEdit::textChanged);
        clock.restart();
        QTest::mouseClick(choose, Qt::LeftButton);
        if (!linked.wait(30000))
            return 1;
        resolutions.push_back(clock.nsecsElapsed() / 1e6);
        std::printf("run %d: search %.1f ms, resolution %.1f ms\n", run + 1, searches.back(), resolutions.back());
    }
    std::printf("first search (loads the browser module and engine): %.1f ms\n", searches.front());
    std::printf("median of %d: search %.1f ms, resolution %.1f ms\n", runs, Median(searches), Median(resolutions));
    return 0;
}
