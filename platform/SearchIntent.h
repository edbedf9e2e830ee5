#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAbstractButton;
class QLineEdit;

namespace lumiqo {

// Watches the name box and the search button for signs that a search is
// coming (keys, an input method composing or committing, any change of the
// text, the keyboard focus brought to either by the user, the pointer over the
// button) and tells what it sees, so that getting a search ready never stalls
// typing: a sign lets loading start at once (on a worker thread); the heavier
// steps wait until the user pauses or the pointer reaches the button, and
// only while the main window is shown. An input method's commit is no pause:
// the next word often follows at once. It only reports;
// platform/SearchReadiness.h acts on what it reports.
class SearchIntent : public QObject {
    Q_OBJECT

public:
    SearchIntent(QLineEdit* nameBox, QAbstractButton* searchButton);

    // How long the user must leave the name box alone before it is quiet.
    static constexpr int kQuietMs = 500;

signals:
    // A sign that a search is coming: the cheap step may run at once.
    void Coming();
    // The user has left off typing, with the main window shown: the heavy
    // steps may run, now and as long as no Busy follows.
    void Quiet();
    // The user types again, or the main window went (a search is under
    // way): no heavy step until the next Quiet.
    void Busy();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Typing();
    void Intent(int stepAfterMs);
    void Step();

    QLineEdit* nameBox_;
    QAbstractButton* searchButton_;
    QTimer step_;
    QElapsedTimer lastTyping_;
    bool intentShown_ = false;
};

}  // namespace lumiqo
