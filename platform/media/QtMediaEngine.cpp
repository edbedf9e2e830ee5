/*
 * Drives a QMediaPlayer that plays through a QAudioOutput, both children of the engine and deleted
 * with it. Commands go straight to the player, and its signals are passed on as those of
 * MediaEngine. No playback state is kept here: State and Position ask the player on each call.
 */
#include "platform/media/QtMediaEngine.h"

#include "platform/media/ProxySource.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace lumiqo {

QtMediaEngine::QtMediaEngine(QObject* parent)
    : MediaEngine(parent), player_(new QMediaPlayer(this)), audio_(new QAudioOutput(this))
{
    RouteMediaThroughProxy();
    audio_->setMuted(false);
    player_->setAudioOutput(audio_);
    player_->setPlaybackRate(1.0);
    player_->setLoops(1);
    // Qt drops the signal's argument, so a listener calls State() to learn the new state.
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaEngine::StateChanged);
    connect(player_, &QMediaPlayer::durationChanged, this, &MediaEngine::DurationChanged);
    connect(player_, &QMediaPlayer::positionChanged, this, &MediaEngine::PositionChanged);
    connect(player_, &QMediaPlayer::errorOccurred, this, &MediaEngine::Failed);
    // A second way to Failed beside errorOccurred, so one bad source can raise it twice.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            emit Failed();
    });
}

void QtMediaEngine::SetSource(const QString& url)
{
    if (url.isEmpty())
        player_->stop();
    player_->setSource(QUrl(url));
}

void QtMediaEngine::Play() { player_->play(); }
void QtMediaEngine::Pause() { player_->pause(); }
void QtMediaEngine::Stop() { player_->stop(); }
// A linear gain: 0.5 is half the amplitude, where GstEngine's cubic 0.5 comes to 0.125.
void QtMediaEngine::SetVolume(float volume) { audio_->setVolume(volume); }
void QtMediaEngine::SetPosition(qint64 milliseconds) { player_->setPosition(milliseconds); }
qint64 QtMediaEngine::Position() const { return player_->position(); }

PlayState QtMediaEngine::State() const
{
    switch (player_->playbackState()) {
        case QMediaPlayer::PlayingState:
            return PlayState::Playing;
        case QMediaPlayer::PausedState:
            return PlayState::Paused;
        default:
            return PlayState::Stopped;
    }
}

}  // namespace lumiqo
