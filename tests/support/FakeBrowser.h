#pragma once

#include "platform/PaneMaker.h"
#include "platform/WebBrowser.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumiqo::test {

// A browser pane without an engine, for the tests of a window's handlers:
// it records what the window asks of it, shows what the test says it shows,
// and raises the events a real pane raises, from the event loop as a real
// pane does.
class FakeBrowser : public WebBrowser {
    Q_OBJECT

public:
    FakeBrowser(PaneKind kind, QWidget* parent);

    const PaneKind kind;
    // Every address asked for with Navigate or Navigate2, in order.
    QStringList navigated;
    int stops = 0;
    // What FocusLink was asked for, in order.
    QStringList focusedLinks;
    // Whether the next Reset can be done.
    bool resettable = true;

    void Navigate(const QString& address) override { navigated << address; }
    void Stop() override { ++stops; }
    QString LocationURL() const override { return location_; }
    bool HasBody() const override { return body_.has_value(); }
    QString BodyText() const override { return body_.value_or(QString()); }
    bool Reset() override;
    void FocusLink(const QString& address) override { focusedLinks << address; }

    // A document at `address` finished loading, with that body or none.
    void Complete(const QString& address, std::optional<QString> body = QString());
    void RaiseStatusText(const QString& text);
    void RaiseCommandState(int command, bool enable);
    // A page asks for a new window to `href`; what the handler left in its
    // cancel flag is kept in newWindowCancelled.
    void RaiseNewWindow(const QString& href);
    std::optional<bool> newWindowCancelled;

    // Whether every event raised so far has been handled to its end (a
    // handler may wait in a message box meanwhile).
    bool Idle() const { return raised_ == handled_; }

private:
    // Raises from the event loop what `raise` emits.
    template <class Raise>
    void Later(Raise raise);

    int raised_ = 0;
    int handled_ = 0;
    QString location_;
    std::optional<QString> body_;
};

// While it lives, every window built gets fake panes.
class FakePanes {
public:
    FakePanes();

private:
    PaneMakerScope scope_;
};

}  // namespace lumiqo::test
