#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace lumiqo::probe {

// Watches every top-level window of the process: the longest stretch during
// which none was exposed, once the first one was.
class GapWatch : public QObject {
public:
    GapWatch() { qApp->installEventFilter(this); }
    double LongestMs() const { return longestNs_ / 1e6; }
    // Which hand-over the longest stretch was in: the window that went, and
    // the one that came.
    QString Longest() const { return longestWhere_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The type first: the object may be half destroyed for other events.
        if ((type == QEvent::Expose || type == QEvent::Hide || type == QEvent::Show) && watched->isWindowType()) {
            // On X a window is on screen once mapped, which its exposure tells.
            // On Wayland only its first frame puts it there, which Qt paints
            // and hands over while handling the exposure: it counts after.
            // A hidden window goes at once.
            QTimer::singleShot(0, this, [this] { Update(); });
            if (type == QEvent::Hide || !onWayland_)
                Update(type == QEvent::Hide ? static_cast<QWindow*>(watched) : nullptr);
            auto* window = static_cast<QWindow*>(watched);
            if (type == QEvent::Hide && hidingWatched_.contains(window) && !AnyExposed(window))
                ++leftAlone_[window];
        }
        return false;
    }

    // A window whose hiding is watched from now on: how often it was hidden
    // with no other window on screen.
    void WatchHiding(QWindow* window) { hidingWatched_.append(window); }
    int LeftAlone(const QWindow* window) const { return leftAlone_.value(window); }

private:
    static bool AnyExposed(QWindow* leaving)
    {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [leaving](QWindow* window) {
            return window != leaving && window->isVisible() && window->isExposed();
        });
    }

    static QString Exposed()
    {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        const auto shown = std::find_if(windows.begin(), windows.end(),
                                        [](QWindow* window) { return window->isVisible() && window->isExposed(); });
        return shown == windows.end() ? QString() : (*shown)->title();
    }

    void Update(QWindow* leaving = nullptr)
    {
        const bool any = AnyExposed(leaving);
        if (any && gapOpen_) {
            const qint64 gapNs = clock_.nsecsElapsed() - gapStartNs_;
            if (gapNs > longestNs_) {
                longestNs_ = gapNs;
                longestWhere_ = QStringLiteral("after \"%1\" went, until \"%2\" came").arg(wentTitle_, Exposed());
            }
            gapOpen_ = false;
        } else if (!any && seen_ && !gapOpen_) {
            gapStartNs_ = clock_.nsecsElapsed();
            gapOpen_ = true;
            // Not hidden: a window shown was no longer exposed.
            wentTitle_ = leaving ? leaving->title() : QStringLiteral("(unexposed)");
        }
        seen_ = seen_ || any;
        if (!clock_.isValid())
            clock_.start();
    }

    const bool onWayland_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QList<QPointer<QWindow>> hidingWatched_;
    QHash<const QWindow*, int> leftAlone_;
    QElapsedTimer clock_;
    bool seen_ = false;
    bool gapOpen_ = false;
    qint64 gapStartNs_ = 0;
    qint64 longestNs_ = 0;
    QString wentTitle_;
    QString longestWhere_;
};

}  // namespace lumiqo::probe
