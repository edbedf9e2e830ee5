#include "platform/SearchIntent.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace lumiqo {
namespace {

// Focus the user moved, not the focus a window starts with or gets back.
bool MovedByUser(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

}  // namespace

SearchIntent::SearchIntent(QLineEdit* nameBox, QAbstractButton* searchButton)
    : QObject(nameBox), nameBox_(nameBox), searchButton_(searchButton)
{
    step_.setSingleShot(true);
    connect(&step_, &QTimer::timeout, this, &SearchIntent::Step);
    nameBox_->installEventFilter(this);
    searchButton_->installEventFilter(this);
    // Typed, pasted, dropped or pasted with the middle button alike. (The
    // keys and compositions behind typing are watched as typing themselves.)
    connect(nameBox_, &QLineEdit::textChanged, this, [this] { Intent(kQuietMs); });
}

bool SearchIntent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == nameBox_)
                Typing();
            break;
        case QEvent::InputMethod: {
            // Composing is typing, and so is a commit: it ends a word, and
            // the next word often follows at once ("七里香", a space, then the
            // singer). (An input method also sends events that carry neither,
            // as the focus arrives.)
            const auto* input = static_cast<QInputMethodEvent*>(event);
            if (!input->commitString().isEmpty() || !input->preeditString().isEmpty())
                Typing();
            break;
        }
        case QEvent::FocusIn:
            if (MovedByUser(event))
                Intent(kQuietMs);
            break;
        case QEvent::MouseButtonPress:
            Intent(kQuietMs);
            break;
        case QEvent::Enter:
            // The pointer on its way to "确定": typing is over.
            if (watched == searchButton_) {
                lastTyping_.invalidate();
                Intent(0);
            }
            break;
        case QEvent::Show:
            // Back from a search: the next window is made when the user
            // allows. (Shown at start-up, nothing is wanted yet.)
            if (watched == nameBox_ && intentShown_ && !step_.isActive())
                step_.start(kQuietMs);
            break;
        case QEvent::Hide:
            // Hidden by the program, not minimised: a search is under way,
            // and the next one's preparation waits for its end.
            if (watched == nameBox_ && intentShown_ && !event->spontaneous())
                emit Busy();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void SearchIntent::Typing() { Intent(kQuietMs); }

void SearchIntent::Intent(int stepAfterMs)
{
    intentShown_ = true;
    // A sign that asks for a pause ends an earlier quiet as a key does: after
    // a click into the box, the focus brought to it or a paste come keys, and
    // loading often ends before the first of them.
    if (stepAfterMs > 0) {
        lastTyping_.start();
        emit Busy();
    }
    emit Coming();
    // The sooner of the step already planned and this one.
    if (!step_.isActive() || step_.remainingTime() > stepAfterMs)
        step_.start(stepAfterMs);
}

void SearchIntent::Step()
{
    if (!intentShown_)
        return;
    // A search is under way: the next one's preparation waits for its end.
    if (!nameBox_->isVisible())
        return;
    // Still typing: later.
    if (lastTyping_.isValid() && lastTyping_.elapsed() < kQuietMs) {
        step_.start(kQuietMs - int(lastTyping_.elapsed()));
        return;
    }
    emit Quiet();
}

}  // namespace lumiqo
