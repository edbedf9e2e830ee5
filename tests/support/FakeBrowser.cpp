/*
 * Plays the part of a browser pane by putting its signals in the event queue through Later, so
 * they arrive after the call that raised them has returned. Later counts events raised and
 * handled, and Idle compares the two.
 */
#include "tests/support/FakeBrowser.h"

#include <QMetaObject>

#include <utility>

namespace lumiqo::test {

FakeBrowser::FakeBrowser(PaneKind kind, QWidget* parent) : WebBrowser(parent), kind(kind)
{
    // As a real pane, it takes the keyboard by click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
}

template <class Raise>
void FakeBrowser::Later(Raise raise)
{
    ++raised_;
    QMetaObject::invokeMethod(
        this,
        [this, raise = std::move(raise)] {
            raise();
            // Counted only once raise has returned, so a handler still inside a nested event loop
            // keeps Idle false.
            ++handled_;
        },
        Qt::QueuedConnection);
}

bool FakeBrowser::Reset()
{
    if (!resettable)
        return false;
    // The page is gone at once, though ResetDone comes later.
    location_.clear();
    body_.reset();
    Later([this] { emit ResetDone(true); });
    return true;
}

void FakeBrowser::Complete(const QString& address, std::optional<QString> body)
{
    Later([this, address, body = std::move(body)] {
        // Address and body change together just before the signal; until then the pane still shows
        // the old page.
        location_ = address;
        body_ = body;
        emit DocumentComplete();
    });
}

void FakeBrowser::RaiseStatusText(const QString& text)
{
    Later([this, text] { emit StatusTextChange(text); });
}

void FakeBrowser::RaiseCommandState(int command, bool enable)
{
    Later([this, command, enable] { emit CommandStateChange(command, enable); });
}

void FakeBrowser::RaiseNewWindow(const QString& href)
{
    // Stays empty until the handler has answered, which tells "not yet asked" from "not
    // cancelled".
    newWindowCancelled.reset();
    Later([this, href] {
        bool cancel = false;
        emit NewWindow2(&cancel, href);
        newWindowCancelled = cancel;
    });
}

FakePanes::FakePanes() : scope_([](PaneKind kind, QWidget* parent) { return new FakeBrowser(kind, parent); }) {}

}  // namespace lumiqo::test
