/*
 * Works the real windows by key and mouse events and by navigation. Start comes first, then
 * Search, then Resolve, or OpenSong followed by PressChoose; each step relies on the windows the
 * one before left open. A step that fails stores its reason in failure_ and returns false. Success
 * does not clear that text, so it means something only after a false.
 */
#include "tools/road/Road.h"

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

namespace lumiqo {
namespace {

// Long enough for a page on a busy machine.
constexpr int kTimeoutMs = 30000;
// The first search waits for the engine's first start as well, which takes
// longer still under a sanitizer.
constexpr int kWindowTimeoutMs = 60000;

}  // namespace

// Returns false so that a caller can end with "wait || Fail(...)". The text names kTimeoutMs,
// which is why the longer wait for the selection window writes failure_ itself.
bool Road::Fail(const QString& waitedFor)
{
    failure_ = QStringLiteral("no %1 within %2 s").arg(waitedFor).arg(kTimeoutMs / 1000);
    return false;
}

bool Road::UseService(const QString& hostPort)
{
    hostPort_ = hostPort;
    if (hostPort_.isEmpty()) {
        if (!service_.Listen()) {
            failure_ = QStringLiteral("the stand-in could not listen");
            return false;
        }
        hostPort_ = service_.HostPort();
    }
    UseEndpoints(ServiceEndpoints::ForHosts(hostPort_.toStdU16String(), hostPort_.toStdU16String()));
    return true;
}

bool Road::Start(const QString& hostPort)
{
    // Comes first, so that a failure here leaves no shell and no window behind.
    if (!UseService(hostPort))
        return false;
    shell_.emplace();
    forms::Form1().Show();
    return QTest::qWaitForWindowExposed(&*forms::Form1()) || Fail(QStringLiteral("main window on screen"));
}

bool Road::Search(const QString& name, int typedBeforeMs, double* pressToListMs)
{
    Form1* form1 = &*forms::Form1();
    if (typedBeforeMs > 0) {
        // Key clicks add to what the field holds, while setText below replaces it.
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
    // Started before the click, whose handlers run inside the mouseClick call and belong to the
    // measured time.
    clock.start();
    QTest::mouseClick(forms::Form1()->Command1, Qt::LeftButton);
    // The search goes ahead as soon as it is ready.
    if (!QTest::qWaitFor([] { return WindowRegistry::Peek(FormClass::Form2).IsLoaded(); }, kWindowTimeoutMs)) {
        failure_ = QStringLiteral("no selection window within %1 s").arg(kWindowTimeoutMs / 1000);
        return false;
    }
    Form2* form2 = &*forms::Form2();
    // The list is shown when its own document completes, not an earlier one
    // that its navigation overtook.
    QSignalSpy completed(form2->wb1, &WebBrowser::DocumentComplete);
    // Both conditions must hold. If another document completes first, the address differs, the spy
    // is emptied and a new wait begins, so the limit applies to each completion and not to the
    // whole loop.
    while (form2->wb1->LocationURL() != shared::SearchUrl || completed.isEmpty()) {
        completed.clear();
        if (!completed.wait(kTimeoutMs))
            return Fail(QStringLiteral("result list"));
    }
    if (pressToListMs)
        *pressToListMs = clock.nsecsElapsed() / 1e6;
    return true;
}

bool Road::OpenSong(int songId)
{
    Form2* form2 = &*forms::Form2();
    QSignalSpy songPage(form2->wb1, &WebBrowser::DocumentComplete);
    form2->wb1->Navigate(StandinService::SongAddressOn(hostPort_, songId));
    // The button's state decides, not the number of completed documents: a completion that leaves
    // it disabled leads to another wait.
    while (!form2->Command1->isEnabled()) {
        if (!songPage.wait(kTimeoutMs))
            return Fail(QStringLiteral("song page with 选择完毕 enabled"));
    }
    return true;
}

bool Road::PressChoose()
{
    Form2* form2 = &*forms::Form2();
    // Watches wb2, where the reply is loaded, while OpenSong watches wb1.
    QSignalSpy reply(form2->wb2, &WebBrowser::DocumentComplete);
    QTest::mouseClick(form2->Command1, Qt::LeftButton);
    return reply.wait(kTimeoutMs) || Fail(QStringLiteral("reply read"));
}

bool Road::Resolve(double* pressToLinkMs)
{
    if (!OpenSong())
        return false;
    Form1* form1 = &*forms::Form1();
    // Cleared before the spy exists, so the clearing is not taken for the link. It also makes a
    // link equal to the previous one count as a change, since textChanged stays silent for the
    // same text.
    form1->Text2->clear();
    QSignalSpy linked(form1->Text2, &QLineEdit::textChanged);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(forms::Form2()->Command1, Qt::LeftButton);
    if (!linked.wait(kTimeoutMs))
        return Fail(QStringLiteral("link in the main window"));
    if (pressToLinkMs)
        *pressToLinkMs = clock.nsecsElapsed() / 1e6;
    // Checked at once, with no further wait: by the time the text changes, the main window must be
    // visible and the selection window unloaded.
    if (!form1->isVisible() || forms::Form2().IsLoaded()) {
        failure_ = QStringLiteral("the selection window stayed after the link came");
        return false;
    }
    return true;
}

}  // namespace lumiqo
