#include "ui/select/Form2.h"

#include "app/Announcement.h"
#include "app/Endpoints.h"
#include "app/Fonts.h"
#include "app/MessageBox.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "core/MusicService.h"
#include "platform/PaneMaker.h"
#include "platform/WebBrowser.h"
#include "ui/Forms.h"
#include "ui/controls/FittedLabel.h"
#include "ui/main/Form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace lumiqo {
namespace {

bool IsListeningPage(const QString& address) { return lumiqo::IsListeningPage(address.toStdU16String()); }
bool IsSongPage(const QString& address) { return lumiqo::IsSongPage(address.toStdU16String()); }

// Where the window opens, and its size.
QRect Placement() { return TwipsRect(3510, 840, 11940, 8700); }
// Where the list's pane stands until the window is first shown and its
// resize handler places it.
constexpr int kListLeft = 0, kListTop = 720, kListWidth = 5175, kListHeight = 4815;

}  // namespace

Form2::Form2() : Form(FormClass::Form2)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("歌曲选择页面"));
    setGeometry(Placement());

    // Back to front, so that each control lies in front of those before it.
    Label1 = Place(new FittedLabel(QStringLiteral("点击下方歌曲名 请勿点击试听 。 进入后如听见音乐 则点击选择完毕 "
                                                  "如若没有 请点击重新选择"),
                                   this),
                   QStringLiteral("Label1"), 4680, 120, 7095, 615);
    Label1->setFont(LayoutFont(QStringLiteral("隶书"), 14.25, true));
    Command1 =
        Place(new QPushButton(QStringLiteral("选择完毕"), this), QStringLiteral("Command1"), 240, 120, 1815, 495);
    Command1->setEnabled(false);
    Command2 = Place(new QPushButton(QStringLiteral("返回列表重新选择"), this), QStringLiteral("Command2"), 2400, 120,
                     1815, 495);
    wb1 = Place(MakeBrowserPane(PaneKind::Page, this), QStringLiteral("wb1"), kListLeft, kListTop, kListWidth,
                kListHeight);
    // The reply is read as served, so its pane needs no engine page of its own.
    wb2 = Place(MakeBrowserPane(PaneKind::Reply, this), QStringLiteral("wb2"), 11760, 120, 30, 30);

    wb1->setAccessibleName(QStringLiteral("歌曲列表"));
    wb2->setAccessibleName(QStringLiteral("播放地址"));

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, wb1);
    setTabOrder(wb1, wb2);
    Command2->setFocus();

    PressButtonsOnEnter();
    // The native window is made now, with the surface its browser view
    // needs, so that showing it maps it once; a window built ahead of need
    // then only has to be shown.
    create();
    AttachHandlers();
}

void Form2::AttachHandlers()
{
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(wb1, &WebBrowser::StatusTextChange, this, &Form2::wb1_StatusTextChange);
    connect(wb1, &WebBrowser::CommandStateChange, this, &Form2::wb1_CommandStateChange);
    connect(wb1, &WebBrowser::NewWindow2, this, &Form2::wb1_NewWindow2);
    connect(wb1, &WebBrowser::DocumentComplete, this, &Form2::wb1_DocumentComplete);
    connect(wb2, &WebBrowser::DocumentComplete, this, &Form2::wb2_DocumentComplete);
}

// Kept for the next search when its panes can be reset: a new window, view
// and page would each be made and drawn again. Everything else goes back to
// what the constructor builds.
bool Form2::Recycle()
{
    if (!wb1->Reset() || !wb2->Reset())
        return false;
    setWindowState(Qt::WindowNoState);
    setGeometry(Placement());
    wb1->setGeometry(TwipsRect(kListLeft, kListTop, kListWidth, kListHeight));
    // As for a new window, the resize handler places the list's pane when
    // the window is shown, whether its size changed or not.
    setAttribute(Qt::WA_PendingResizeEvent);
    setWindowTitle(QStringLiteral("歌曲选择页面"));
    Command1->setEnabled(false);
    Command2->setFocus();
    returnToLink_.clear();
    connect(
        wb1, &WebBrowser::ResetDone, this, [this](bool reset) { reset ? RecycleDone() : RecycleFailed(); },
        Qt::SingleShotConnection);
    return true;
}

void Form2::Form_Load() { wb1->Navigate2(shared::SearchUrl); }

void Form2::Form_Unload() { forms::Form1().Show(); }

void Form2::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

void Form2::Form_Resize()
{
    wb1->SetTop(720);
    wb1->SetLeft(100);
    // Read back: the pane snaps to whole pixels.
    const float left = wb1->Left();
    wb1->SetWidth(float(frameGeometry().width() * kTwipsPerPixel) - left * 3);
    const float top = wb1->Top();
    wb1->SetHeight(float(frameGeometry().height() * kTwipsPerPixel) - top - 500);
}

void Form2::Command2_Click() { wb1->Navigate(shared::SearchUrl); }

void Form2::wb1_StatusTextChange(const QString& text)
{
    if (text == QStringLiteral("完成")) {
        setWindowTitle(QStringLiteral("请选择歌曲"));
        wb1->Stop();
    } else {
        setWindowTitle(QStringLiteral("请稍等。。。"));
    }
}

void Form2::wb1_CommandStateChange(int, bool) {}

void Form2::wb1_NewWindow2(bool* cancel, const QString& href)
{
    *cancel = true;
    // A window that a script opens without an address has nowhere to go.
    if (!href.isEmpty())
        wb1->Navigate(href);
}

void Form2::wb1_DocumentComplete()
{
    const QString address = wb1->LocationURL();
    if (IsListeningPage(address)) {
        // Back in the list, the keyboard is where the user left it: on the
        // link they followed.
        returnToLink_ = address;
        wb1->Navigate(shared::SearchUrl);
        QPointer<Form2> self(this);
        MsgBox(QStringLiteral("请勿点击试听 请点击歌曲标题"), vbOKOnly, QStringLiteral("请点击歌曲标题"));
        // The window may have been closed while the message was shown.
        if (!self || self->IsUnloaded())
            return;
        wb1->setFocus();
    } else if (!returnToLink_.isEmpty()) {
        wb1->FocusLink(std::exchange(returnToLink_, QString()));
    }
    const bool listening = IsListeningPage(wb1->LocationURL());
    const bool song = IsSongPage(wb1->LocationURL());
    Command1->setEnabled(listening || song);
    // Nothing else tells a screen reader that the choice can now be made.
    if (song)
        Announce(this, QStringLiteral("已打开歌曲页面，可以点击选择完毕"));
}

void Form2::Command1_Click() { wb2->Navigate(PlayerAddressFor(wb1->LocationURL())); }

void Form2::wb2_DocumentComplete()
{
    // No document: nothing changes.
    if (!wb2->HasBody())
        return;
    const PlayerReply reply = ReadPlayerReply(wb2->BodyText().toStdU16String());
    shared::Mp3Path = QString::fromStdU16String(reply.mp3Path);
    shared::Mp3Dl = QString::fromStdU16String(reply.mp3Dl);
    // Nothing changes on the screen; a screen reader is told.
    if (!IsAcceptedReply(reply)) {
        Announce(this, QStringLiteral("没有找到这首歌的 MP3 链接，请返回列表重新选择"));
        return;
    }
    forms::Form2().Unload();
    forms::Form1().Show();
    forms::Form1()->Text2->setText(QString::fromStdU16String(DirectLink(reply)));
}

}  // namespace lumiqo
