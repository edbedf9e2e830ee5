/*
 * Shows the player bar and turns its clicks, keys and menu into calls on a media engine, which is
 * made only when the first non-empty address is set. The engine's signals come back through the
 * connections made in EnsureEngine; a change of state ends in ShowState, which writes the state
 * line, tells assistive technology and announces the text. Until there is an engine the state
 * reads as Stopped, and the volume slider alone holds the volume for it.
 */
#include "platform/MediaPlayer.h"

#include "app/Announcement.h"
#include "app/FocusRing.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lumiqo {
namespace {

const QString kKeysText = QStringLiteral("空格键播放或暂停，S 键停止，上下方向键调节音量，左右方向键快退或快进");

// The bar as assistive technology meets it: a tool bar named by its window,
// its keys as its description and the play state as its value.
class PlayerAccessible : public QAccessibleWidget {
public:
    explicit PlayerAccessible(MediaPlayer* player) : QAccessibleWidget(player, QAccessible::ToolBar) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<MediaPlayer*>(object())->StateText();
        return QAccessibleWidget::text(kind);
    }
};

// The state line as a status bar whose text a screen reader reads back.
class PlayerStateAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PlayerStateAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

    // The base class knows nothing of the text interface added here; without this branch a screen
    // reader could not reach the text functions below.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Label()->text();
        return QAccessibleWidget::text(kind);
    }

    // Read-only text with no caret and no selection.
    QString text(int startOffset, int endOffset) const override
    {
        // The offsets are a start and an end, while mid() wants a length, hence the subtraction.
        return Label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Label()->text().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports one run without attributes that spans the whole text, whatever offset is asked for.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The cast holds because the factory below makes this class only for a QLabel.
    QLabel* Label() const { return static_cast<QLabel*>(object()); }
};

void InstallPlayerAccessibility()
{
    // A static's initialiser runs once, so any number of bars share one installed factory.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            // Asked for objects of every kind, some half built or half
            // destroyed (the engine's): only ours are looked at.
            if (className == QLatin1String("lumiqo::MediaPlayer"))
                return new PlayerAccessible(static_cast<MediaPlayer*>(object));
            if (className != QLatin1String("QLabel"))
                return nullptr;
            // StateLabel arrives here as "QLabel", so its parent and object name tell it from
            // other labels. A label without a parent is passed over, since qobject_cast of null
            // gives null.
            if (qobject_cast<MediaPlayer*>(object->parent()) && object->objectName() == QLatin1String("state"))
                return new PlayerStateAccessible(static_cast<QLabel*>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// The state line. Its text is whole for a screen reader and the tool tip;
// where the bar is too narrow for it, the part after the space (the reason
// of "无法播放 连不上服务器", which reads as a failure on its own) is drawn,
// elided only if even that is too wide. Without Q_OBJECT: to assistive
// technology it stays a QLabel.
class StateLabel : public QLabel {
public:
    using QLabel::QLabel;

    // With no minimum width the layout may make the line narrower than its text, a case paintEvent
    // handles; otherwise a long failure text would widen the whole bar's minimum.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QFontMetrics metrics = fontMetrics();
        const QRect box = contentsRect();
        QString shown = text();
        // Section 1 onwards is everything after the first space: "正在缓冲 40%" shrinks to "40%". A
        // text without a space goes straight to the elision.
        if (metrics.horizontalAdvance(shown) > box.width() && shown.contains(QLatin1Char(' ')))
            shown = shown.section(QLatin1Char(' '), 1);
        shown = metrics.elidedText(shown, Qt::ElideRight, box.width());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(box, int(alignment()) | Qt::TextSingleLine, shown);
    }
};

// Starts the media engine's loading when the pointer or the focus reaches the
// control that will play, then goes.
class PlayIntent : public QObject {
public:
    // The control is the parent, so a filter that never fires is deleted with it.
    explicit PlayIntent(QWidget* control) : QObject(control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
            MediaEngine::Prepare();
            // Deferred, because the object is still inside its own event filter here.
            deleteLater();
        }
        // The event is only watched; the control still handles it.
        return false;
    }
};

// Minutes are not carried into hours: 65000 gives "1:05" and 3725000 gives "62:05".
QString Clock(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QToolButton* BarButton(QStyle::StandardPixmap icon, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    // No control in the bar takes the focus, so the keys reach the bar's own keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(20, 18);
    button->setIconSize(QSize(12, 12));
    return button;
}

}  // namespace

MediaPlayer::MediaPlayer(QWidget* parent)
    : QWidget(parent),
      playButton_(BarButton(QStyle::SP_MediaPlay, QStringLiteral("播放"), this)),
      pauseButton_(BarButton(QStyle::SP_MediaPause, QStringLiteral("暂停"), this)),
      stopButton_(BarButton(QStyle::SP_MediaStop, QStringLiteral("停止"), this)),
      position_(new QSlider(Qt::Horizontal, this)),
      volume_(new QSlider(Qt::Horizontal, this)),
      state_(new StateLabel(this))
{
    // Done early, since Qt keeps the interface it first makes for an object, and a default one
    // would lack the state text.
    InstallPlayerAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(kKeysText);
    setAutoFillBackground(true);
    // A role, not a colour of its own: the bar follows a dark palette too.
    setBackgroundRole(QPalette::Midlight);

    position_->setObjectName(QStringLiteral("position"));
    position_->setAccessibleName(QStringLiteral("播放进度"));
    position_->setFocusPolicy(Qt::NoFocus);
    // A maximum of 0 stands for "length not known yet"; Seek and the arrow keys do nothing until
    // DurationChanged raises it.
    position_->setRange(0, 0);
    position_->setFixedHeight(14);
    volume_->setObjectName(QStringLiteral("volume"));
    volume_->setFocusPolicy(Qt::NoFocus);
    volume_->setRange(0, 100);
    // No engine exists yet to be told; EnsureEngine reads this value from the slider when it makes
    // one.
    volume_->setValue(kInitialVolume);
    volume_->setFixedWidth(56);
    volume_->setToolTip(QStringLiteral("音量"));
    volume_->setAccessibleName(QStringLiteral("音量"));
    state_->setObjectName(QStringLiteral("state"));
    state_->setAccessibleName(QStringLiteral("播放状态"));
    QFont small = font();
    small.setPointSizeF(8);
    state_->setFont(small);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 2);
    column->setSpacing(1);
    column->addWidget(position_);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->addWidget(playButton_);
    row->addWidget(pauseButton_);
    row->addWidget(stopButton_);
    row->addSpacing(4);
    row->addWidget(state_, 1);
    row->addWidget(volume_);
    column->addLayout(row);

    connect(playButton_, &QToolButton::clicked, this, &MediaPlayer::Play);
    connect(pauseButton_, &QToolButton::clicked, this, &MediaPlayer::Pause);
    connect(stopButton_, &QToolButton::clicked, this, &MediaPlayer::Stop);
    connect(volume_, &QSlider::valueChanged, this, [this](int value) {
        if (engine_)
            engine_->SetVolume(value / 100.0);
    });
    // sliderMoved comes from the user's dragging and not from setValue, so the position updates of
    // playback are not sent back to the engine as seeks.
    connect(position_, &QSlider::sliderMoved, this, [this](int value) {
        if (engine_)
            engine_->SetPosition(value);
    });
    ShowState();
}

void MediaPlayer::PrepareOnIntent(QWidget* control)
{
    // Once there is an engine the module is already loaded, and there is nothing to prepare.
    if (!engine_)
        new PlayIntent(control);
}

void MediaPlayer::SetURL(const QString& url)
{
    url_ = url;
    // Clearing an address that was never played must not load the media module, so only the text
    // is refreshed.
    if (url.isEmpty() && !engine_) {
        ShowState();
        return;
    }
    EnsureEngine();
    // Always from the beginning, even for the address already playing.
    engine_->Open(url);
    // The text depends on url_ as well as on the state: emptying the address of a stopped player
    // changes "已停止" to nothing, perhaps without any StateChanged.
    ShowState();
}

// Called before Open, so the volume is set and every connection stands before the engine has
// anything to report. The bar is the engine's parent and deletes it.
void MediaPlayer::EnsureEngine()
{
    if (engine_)
        return;
    engine_ = MediaEngine::Create(this);
    engine_->SetVolume(volume_->value() / 100.0);
    connect(engine_, &MediaEngine::StateChanged, this, [this] {
        // StateChanged can also come for a new buffer percentage; ShowState then refreshes the
        // text but returns false, and listeners hear only of real changes of state.
        if (ShowState())
            emit PlayStateChanged(State());
    });
    connect(engine_, &MediaEngine::Failed, this, &MediaPlayer::SourceFailed);
    connect(engine_, &MediaEngine::DurationChanged, this,
            [this](qint64 duration) { position_->setRange(0, int(duration)); });
    connect(engine_, &MediaEngine::PositionChanged, this, [this](qint64 position) {
        // While the user holds the handle, playback must not pull it away.
        if (!position_->isSliderDown())
            position_->setValue(int(position));
    });
    connect(engine_, &MediaEngine::VolumeChanged, this, [this](double volume) {
        // The desktop moved the stream's volume: the slider follows without
        // sending it back.
        const QSignalBlocker blocker(volume_);
        // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would show as
        // 28. The slider itself keeps the value within 0 to 100.
        volume_->setValue(qRound(volume * 100));
    });
}

PlayState MediaPlayer::State() const { return engine_ ? engine_->State() : PlayState::Stopped; }

qint64 MediaPlayer::CurrentPositionMs() const { return engine_ ? engine_->Position() : 0; }

int MediaPlayer::Volume() const { return volume_->value(); }

QString MediaPlayer::StateText() const { return state_->text(); }

void MediaPlayer::Play()
{
    if (engine_ && !url_.isEmpty())
        engine_->Play();
}

void MediaPlayer::Pause()
{
    if (engine_)
        engine_->Pause();
}

void MediaPlayer::Stop()
{
    if (engine_)
        engine_->Stop();
}

// The slider is the one way to the engine: its valueChanged passes the new value on.
void MediaPlayer::SetVolume(int volume) { volume_->setValue(std::clamp(volume, 0, 100)); }

void MediaPlayer::Seek(qint64 milliseconds)
{
    if (!engine_ || position_->maximum() <= 0)
        return;
    const int position = int(std::clamp<qint64>(milliseconds, 0, position_->maximum()));
    // setValue below does not emit sliderMoved, so the engine is told directly. Moving the slider
    // at once lets the key handler read the new position without waiting for PositionChanged.
    engine_->SetPosition(position);
    position_->setValue(position);
}

void MediaPlayer::Say(const QString& text) { Announce(this, text); }

QString MediaPlayer::TextFor(PlayState state) const
{
    switch (state) {
        case PlayState::Connecting:
            return QStringLiteral("正在连接");
        case PlayState::Buffering:
            // engine_ needs no test here: ShowState passes State(), which is Stopped when there is
            // no engine.
            return QStringLiteral("正在缓冲 %1%").arg(engine_->BufferPercent());
        case PlayState::Playing:
            return QStringLiteral("正在播放");
        case PlayState::Paused:
            return QStringLiteral("已暂停");
        case PlayState::Stopped:
            break;
    }
    // Reached only when stopped; the failure now decides the text. An ordinary stop shows "已停止",
    // or nothing if there is no address.
    switch (engine_ ? engine_->Failure() : PlayFailure::None) {
        case PlayFailure::None:
            return url_.isEmpty() ? QString() : QStringLiteral("已停止");
        case PlayFailure::NoOutput:
            return QStringLiteral("无法播放 没有声音输出");
        case PlayFailure::Unreachable:
            return QStringLiteral("无法播放 连不上服务器");
        case PlayFailure::NotFound:
            return QStringLiteral("无法播放 找不到文件");
        case PlayFailure::NotAudio:
            return QStringLiteral("无法播放 不是音频文件");
        case PlayFailure::BadAddress:
            return QStringLiteral("无法播放 音乐连接有误");
        case PlayFailure::CutOff:
            return QStringLiteral("已停止 下载中断");
        case PlayFailure::CutBeforeSound:
            return QStringLiteral("无法播放 下载中断");
        case PlayFailure::Other:
            break;
    }
    return QStringLiteral("无法播放");
}

// Returns whether the state differs from the one last shown, whether or not the text does. Going
// from "正在缓冲 40%" to "正在缓冲 41%" rewrites the label, announces nothing and returns false.
bool MediaPlayer::ShowState()
{
    const PlayState state = State();
    const QString text = TextFor(state);
    const QString old = state_->text();
    // Compared before shownState_ is overwritten on the next line, which must happen even if the
    // text is unchanged and the function leaves early.
    const bool newState = state != shownState_;
    shownState_ = state;
    if (text == old)
        return newState;
    state_->setText(text);
    state_->setToolTip(text);
    // Carries the old and new text, so that a screen reader can tell what was replaced.
    QAccessibleTextUpdateEvent updated(state_, 0, old, text);
    QAccessible::updateAccessibility(&updated);
    // Said once as a state begins, not at every percent of the buffer.
    if (!text.isEmpty() && (newState || state == PlayState::Stopped))
        Say(text);
    return newState;
}

void MediaPlayer::contextMenuEvent(QContextMenuEvent* event)
{
    // Shown and left, as the page's menu is: the handler waits for nothing.
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu has to delete itself; otherwise
    // each one would live as long as the bar.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The same condition that Play() tests, so the entry is not offered where it would do nothing.
    menu->addAction(QStringLiteral("播放"), this, &MediaPlayer::Play)->setEnabled(engine_ && !url_.isEmpty());
    menu->addAction(QStringLiteral("暂停"), this, &MediaPlayer::Pause)
        ->setEnabled(State() != PlayState::Paused && State() != PlayState::Stopped);
    menu->addAction(QStringLiteral("停止"), this, &MediaPlayer::Stop)->setEnabled(State() != PlayState::Stopped);
    menu->popup(event->globalPos());
}

void MediaPlayer::keyPressEvent(QKeyEvent* event)
{
    // The bar's own keys, without modifiers: the window's keys keep theirs.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space:
            // Only Playing is paused; while connecting or buffering, Space calls Play.
            State() == PlayState::Playing ? Pause() : Play();
            return;
        case Qt::Key_S:
            Stop();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            SetVolume(Volume() + (event->key() == Qt::Key_Up ? kVolumeStep : -kVolumeStep));
            // Read back after clamping, so a further step up at 100 says 100 again.
            Say(QStringLiteral("音量 %1").arg(Volume()));
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Seek makes the same test, but without it here a time would be spoken although
            // nothing moved.
            if (!engine_ || position_->maximum() <= 0)
                return;
            Seek(CurrentPositionMs() + (event->key() == Qt::Key_Right ? kSeekStepMs : -kSeekStepMs));
            // Seek has left its clamped target in the slider, so a jump past the end speaks the
            // track's length.
            Say(Clock(position_->value()));
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void MediaPlayer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Qt repaints a widget that accepts focus when the focus comes or goes, so the ring needs no
    // update call here.
    if (!hasFocus())
        return;
    // The bar's controls never take the focus; the bar shows it round its
    // edge.
    QPainter painter(this);
    PaintFocusRing(painter, rect(), palette(), backgroundRole());
}

}  // namespace lumiqo
