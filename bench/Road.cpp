#include "bench/Road.h"

#include "app/Endpoints.h"
#include "app/SharedState.h"
#include "app/WindowRegistry.h"
#include "platform/WebBrowser.h"
#include "ui/Forms.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace lumiqo::bench {
namespace {

constexpr int kTimeoutMs = 30000;

}  // namespace

bool Road::Start(const QString& hostPort)
{
    hostPort_ = hostPort;
    if (hostPort_.isEmpty()) {
        if (!service_.Listen())
            return false;
        hostPort_ = service_.HostPort();
    }
    UseEndpoints(ServiceEndpoints::ForHosts(hostPort_.toStdU16String(), hostPort_.toStdU16String()));
    shell_.emplace();
    forms::Form1().Show();
    return QTest::qWaitForWindowExposed(&*forms::Form1());
}

bool Road::Search(const QString& name, int typedBeforeMs, double* pressToListMs)
{
    Form1* form1 = &*forms::Form1();
    if (typedBeforeMs > 0) {
        form1->Text1->clear();
        QTest::keyClicks(form1->Text1, name);
        QTest::qWait(typedBeforeMs);
    } else {
        form1->Text1->setText(name);
    }
    return PressAndWaitForList(pressToListMs);
}

bool Road::PressAndWaitForList(double* pressToListMs)
{
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(forms::Form1()->Command1, Qt::LeftButton);
    // The search goes ahead as soon as it is ready.
    if (!QTest::qWaitFor([] { return WindowRegistry::Peek(FormClass::Form2).IsLoaded(); }, kTimeoutMs))
        return false;
    Form2* form2 = &*forms::Form2();
    // The list is shown when its own document completes, not an earlier one
    // that its navigation overtook.
    QSignalSpy completed(form2->wb1, &WebBrowser::DocumentComplete);
    while (form2->wb1->LocationURL() != shared::SearchUrl || completed.isEmpty()) {
        completed.clear();
        if (!completed.wait(kTimeoutMs))
            return false;
    }
    if (pressToListMs)
        *pressToListMs = clock.nsecsElapsed() / 1e6;
    return true;
}

bool Road::Resolve(double* pressToLinkMs)
{
    Form1* form1 = &*forms::Form1();
    Form2* form2 = &*forms::Form2();
    QSignalSpy songPage(form2->wb1, &WebBrowser::DocumentComplete);
    form2->wb1->Navigate(StandinService::SongAddressOn(hostPort_, StandinService::kSong));
    auto* choose = form2->findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!songPage.wait(kTimeoutMs) || !choose->isEnabled())
        return false;
    form1->Text2->clear();
    QSignalSpy linked(form1->Text2, &QLineEdit::textChanged);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(choose, Qt::LeftButton);
    if (!linked.wait(kTimeoutMs))
        return false;
    if (pressToLinkMs)
        *pressToLinkMs = clock.nsecsElapsed() / 1e6;
    return form1->isVisible() && !forms::Form2().IsLoaded();
}

}  // namespace lumiqo::bench
