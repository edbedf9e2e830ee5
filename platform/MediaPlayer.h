#pragma once

#include "platform/MediaEngine.h"

#include <QString>
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace lumiqo {

// The embedded media player: a compact control bar (play, pause, stop, a
// position bar and a volume control) that starts playing as soon as its URL
// is assigned, from the beginning, whatever played before. The media engine
// (and with it the audio stack) is loaded on the first assignment, so a
// window that never plays pays nothing for it. It shows no error dialogs: a
// source that fails leaves the bar stopped with a short state text that says
// why. The volume is the desktop's stream volume, both ways.
class MediaPlayer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInitialVolume = 50;
    // What one press of Up or Down changes the volume by, and Left or Right
    // the position.
    static constexpr int kVolumeStep = 10;
    static constexpr qint64 kSeekStepMs = 5000;

    explicit MediaPlayer(QWidget* parent);

    // Gets the engine ready in the background once the pointer or the focus
    // reaches the control that plays.
    void PrepareOnIntent(QWidget* control);

    QString URL() const { return url_; }
    // Opens the address and plays it at once; an empty address stops and empties.
    void SetURL(const QString& url);

    PlayState State() const;
    qint64 CurrentPositionMs() const;
    int Volume() const;
    QString StateText() const;

    void Play();
    void Pause();
    void Stop();
    // Volume from 0 to 100; the position in milliseconds, within the media.
    void SetVolume(int volume);
    void Seek(qint64 milliseconds);

signals:
    void PlayStateChanged(lumiqo::PlayState state);
    // A source could not be played (the state text says why).
    void SourceFailed();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void EnsureEngine();
    QString TextFor(PlayState state) const;
    // Shows and tells the state; whether it is another state than shown.
    bool ShowState();
    // Tells a screen reader what changed away from its focus.
    void Say(const QString& text);

    QString url_;
    MediaEngine* engine_ = nullptr;
    PlayState shownState_ = PlayState::Stopped;

    QToolButton* playButton_;
    QToolButton* pauseButton_;
    QToolButton* stopButton_;
    QSlider* position_;
    QSlider* volume_;
    QLabel* state_;
};

}  // namespace lumiqo
