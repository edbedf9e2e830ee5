#include "ui/main/Form1.h"

#include "app/Announcement.h"
#include "app/Clipboard.h"
#include "app/Endpoints.h"
#include "app/Fonts.h"
#include "app/Handover.h"
#include "app/MessageBox.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "app/WindowRegistry.h"
#include "platform/BrowserEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/SearchIntent.h"
#include "platform/SearchReadiness.h"
#include "platform/WebBrowser.h"
#include "ui/Forms.h"
#include "ui/controls/LinkLineEdit.h"
#include "ui/controls/Picture.h"
#include "ui/controls/Pressable.h"
#include "ui/main/NextSelection.h"
#include "ui/select/Form2.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <limits>
#include <utility>

namespace lumiqo {

Form1::Form1() : Form(FormClass::Form1)
{
    BuildLayout();
    Wire();
}

void Form1::BuildLayout()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lumiqo 可免费添加QQ背景音乐"));
    setWindowFlags(kFixedWindowFlags);
    setGeometry(TwipsRect(7170, 2775, 8340, 5055));
    setFixedSize(size());

    // Containers before their controls; within a container, back to front.
    Frame1 = Place(new QGroupBox(QStringLiteral("主界面"), this), QStringLiteral("Frame1"), 120, 120, 8175, 4815);

    Frame2 = Place(new QGroupBox(QStringLiteral("音乐搜索"), Frame1), QStringLiteral("Frame2"), 120, 240, 7935, 975);
    Label1 = Place(new QLabel(QStringLiteral("请输入歌名："), Frame2), QStringLiteral("Label1"), 600, 360, 1455, 255);
    Label1->setFont(LayoutFont(QStringLiteral("宋体"), 10.5, false));
    Text1 = Place(new QLineEdit(Frame2), QStringLiteral("Text1"), 2160, 240, 3615, 495);
    Text1->setFont(LayoutFont(QStringLiteral("幼圆"), 15.75, true));
    Command1 = Place(new QPushButton(QStringLiteral("确定"), Frame2), QStringLiteral("Command1"), 6120, 240, 1335, 495);

    Frame3 =
        Place(new QGroupBox(QStringLiteral("歌曲链接生成"), Frame1), QStringLiteral("Frame3"), 120, 1320, 7815, 1575);
    Text2 = Place(new LinkLineEdit(Frame3), QStringLiteral("Text2"), 120, 360, 7575, 495);
    Command2 = Place(new QPushButton(QStringLiteral("清空"), Frame3), QStringLiteral("Command2"), 720, 960, 2295, 495);
    Command3 =
        Place(new QPushButton(QStringLiteral("一键复制"), Frame3), QStringLiteral("Command3"), 4800, 960, 2535, 495);
    // Neither box has a length limit of its own: a link is shown whole.
    Text1->setMaxLength(std::numeric_limits<int>::max());
    Text2->setMaxLength(std::numeric_limits<int>::max());

    Frame4 = Place(new QGroupBox(QStringLiteral("生成链接完成后试听"), Frame1), QStringLiteral("Frame4"), 120, 3120,
                   3615, 1575);
    wm1 = Place(new MediaPlayer(Frame4), QStringLiteral("wm1"), 120, 840, 3375, 615);
    Command4 = Place(new QPushButton(QStringLiteral("试听"), Frame4), QStringLiteral("Command4"), 240, 240, 3135, 420);

    Frame5 = Place(new QGroupBox(QStringLiteral("作者信息"), Frame1), QStringLiteral("Frame5"), 4200, 3120, 3735, 1575);
    Label3 = Place(new QLabel(QStringLiteral("作者：小鹿"), Frame5), QStringLiteral("Label3"), 120, 1200, 1215, 255);
    Label2 = Place(new QLabel(QStringLiteral("版本 1.0"), Frame5), QStringLiteral("Label2"), 1320, 1200, 1095, 255);
    // Created last, so that Image3 lies in front of the end of Label2's box.
    Image1 = Place(new Picture(QStringLiteral(":/pictures/penguin.jpg"), Picture::Fit::Stretch, Frame5),
                   QStringLiteral("Image1"), 240, 360, 705, 660);
    Image2 = Place(new Picture(QStringLiteral(":/pictures/wechat.jpg"), Picture::Fit::Stretch, Frame5),
                   QStringLiteral("Image2"), 1080, 240, 975, 855);
    Image3 = Place(new Picture(QStringLiteral(":/pictures/help.jpg"), Picture::Fit::Stretch, Frame5),
                   QStringLiteral("Image3"), 2160, 120, 1455, 1335);

    // Names for assistive technology, from each control's label or caption.
    for (QGroupBox* frame : {Frame1, Frame2, Frame3, Frame4, Frame5})
        frame->setAccessibleName(frame->title());
    Text1->setAccessibleName(QStringLiteral("请输入歌名"));
    Text2->setAccessibleName(QStringLiteral("歌曲链接"));
    wm1->setAccessibleName(QStringLiteral("试听播放器"));
    Image1->setAccessibleName(QStringLiteral("QQ 联系方式"));
    Image2->setAccessibleName(QStringLiteral("微信联系方式"));
    Image3->setAccessibleName(QStringLiteral("帮助"));

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Text2);
    setTabOrder(Text2, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, wm1);
    setTabOrder(wm1, Command4);
    Text1->setFocus();
}

void Form1::Wire()
{
    Text1->installEventFilter(this);
    // A search is coming: the browser and the next selection window get ready
    // while the user types, never in the way of typing.
    readiness_ = new SearchReadiness(new BrowserEngine(nullptr), new NextSelection, this);
    readiness_->Follow(new SearchIntent(Text1, Command1));
    // From the event loop, never from inside the step that got it ready.
    connect(readiness_, &SearchReadiness::Ready, this, &Form1::GoOnWithPendingSearch, Qt::QueuedConnection);
    connect(&WindowRegistry::Instance(), &WindowRegistry::ModalLoopsEnded, this, &Form1::GoOnWithPendingSearch);
    PressButtonsOnEnter();
    // Enter in the name box searches, as "确定" does.
    connect(Text1, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    // The pictures answer keys as they answer clicks, without taking the
    // focus: F1 opens the help, Alt+Q and Alt+W the contact windows.
    GiveKey(Image1, QKeySequence(Qt::ALT | Qt::Key_Q));
    GiveKey(Image2, QKeySequence(Qt::ALT | Qt::Key_W));
    GiveKey(Image3, QKeySequence::HelpContents);
    // A link that arrives while the user is elsewhere (the selection window
    // writes it) is told to a screen reader; typing or pasting is not. One
    // of megabytes is told by its start and length.
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& link) {
        if (!link.isEmpty() && !Text2->hasFocus())
            Announce(this, QStringLiteral("歌曲链接已生成：%1").arg(InShort(link)));
    });
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    wm1->PrepareOnIntent(Command4);
    connect(Image1, &Picture::Clicked, this, &Form1::Image1_Click);
    connect(Image2, &Picture::Clicked, this, &Form1::Image2_Click);
    connect(Image3, &Picture::Clicked, this, &Form1::Image3_Click);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The second press of a double click arrives as its own event type.
    if (watched == Text1 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Text1_MouseDown();
    return Form::eventFilter(watched, event);
}

// Whatever the main window loads into, no selection window is left over from
// an earlier search. At start-up none is loaded, and this changes nothing.
void Form1::Form_Load() { forms::Form2().Unload(); }

void Form1::Command1_Click()
{
    // One search at a time: a press while one waits to go ahead is ignored.
    if (pendingSearch_)
        return;
    if (Text1->text().isEmpty()) {
        MsgBox(QStringLiteral("歌曲名不能为空"));
        return;
    }
    // Refused here, while this window is on screen: the engine would load
    // nothing, and the selection window would stay blank.
    if (!SearchAddressFits(Text1->text())) {
        MsgBox(QStringLiteral("歌曲名太长 请缩短后重试"));
        return;
    }
    // Not ready yet (usually it got ready while the user typed): this window
    // stays on screen under a busy cursor, taking the user's input as ever,
    // and the search goes ahead from the event loop once it is ready, with
    // the name as it was at the press.
    if (!readiness_->IsReady()) {
        pendingSearch_ = Text1->text();
        // This window's: the help and contact windows are not at work.
        setCursor(Qt::BusyCursor);
        readiness_->Hurry();
        return;
    }
    Search(Text1->text());
}

void Form1::Search(const QString& name)
{
    // Loading the selection window sends it to the previous search first.
    if (ShowsBeforeHiding()) {
        forms::Form2().Show();
        HideOnceShown(FormClass::Form1, FormClass::Form2);
    } else {
        forms::Form1().Hide();
        forms::Form2().Show();
    }
    shared::SearchUrl = SearchAddressFor(name);
    forms::Form2()->wb1->Navigate(shared::SearchUrl);
}

void Form1::GoOnWithPendingSearch()
{
    if (!pendingSearch_)
        return;
    // Ready was said, and the window it meant went before this ran (a kept
    // window whose reset failed): the search waits for the next one.
    if (!readiness_->IsReady()) {
        readiness_->Hurry();
        return;
    }
    // A box the user opened meanwhile (清空, say) is answered first: this
    // window does not hide beneath it. Its end brings us back here.
    if (WindowRegistry::InModalLoopNow())
        return;
    const QString name = *std::exchange(pendingSearch_, std::nullopt);
    unsetCursor();
    Search(name);
}

void Form1::CancelPendingSearch()
{
    if (!pendingSearch_)
        return;
    pendingSearch_.reset();
    readiness_->Calm();
    unsetCursor();
}

void Form1::hideEvent(QHideEvent* event)
{
    // Hidden by the program with a search still waiting: the window was
    // closed (a search that goes ahead stops waiting first), and nothing is
    // left to go ahead. Minimised by the user, it still waits.
    if (!event->spontaneous())
        CancelPendingSearch();
    Form::hideEvent(event);
}

void Form1::Text1_MouseDown() { Text1->setText(QString()); }

void Form1::Command2_Click()
{
    if (MsgBox(QStringLiteral("慎重选择清空"), vbYesNo, QStringLiteral("警告")) == vbYes)
        Text2->setText(QString());
}

void Form1::Command3_Click()
{
    if (Text2->text().right(4) != QLatin1String(".mp3")) {
        MsgBox(QStringLiteral("音乐连接有误 请查证"));
        return;
    }
    Clipboard& clipboard = Clipboard::Current();
    clipboard.Clear();
    clipboard.SetText(Text2->text());
    // Success only when the clipboard really holds the link now.
    if (clipboard.GetText() == Text2->text())
        MsgBox(QStringLiteral("音乐连接复制成功"));
    else
        MsgBox(QStringLiteral("音乐连接复制失败 请重试"));
}

void Form1::Command4_Click() { wm1->SetURL(Text2->text()); }

void Form1::Image1_Click() { forms::QQ().Show(); }

void Form1::Image2_Click() { forms::weixin().Show(); }

void Form1::Image3_Click() { forms::help().Show(); }

}  // namespace lumiqo
