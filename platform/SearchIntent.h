#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace lumiqo {

// Watches the name box and the search button for signs that a search is
// coming (keys, an input method composing or committing, any change of the
// text, the keyboard focus brought to either by the user, the pointer over the
// button) and gets a search ready in steps that never stall typing: loading
// starts at once (on a worker thread); the heavier steps run when the user
// pauses or the pointer reaches the button, and again whenever loading has
// gone a step further, as long as the main window is shown. An input method's
// commit is no pause: the next word often follows at once.
class SearchIntent : public QObject {
    Q_OBJECT

public:
    // What getting ready takes (platform/SearchReadiness.h gives them).
    struct Steps {
        std::function<void()> load;      // cheap, at the first sign
        std::function<void()> start;     // heavy: only where the user is not typing
        std::function<bool()> canBuild;  // whether the next window can be built now
        std::function<void()> build;     // builds it (nothing while one waits or is open)
    };

    SearchIntent(QLineEdit* nameBox, QAbstractButton* searchButton, Steps steps);

    // Tells that preparation went a step further, so the next can follow.
    void Progressed();

    // How long the user must leave the name box alone before a step runs.
    static constexpr int kQuietMs = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Typing();
    void Intent(int stepAfterMs);
    void Step();

    QLineEdit* nameBox_;
    QAbstractButton* searchButton_;
    Steps steps_;
    QTimer step_;
    QElapsedTimer lastTyping_;
    bool intentShown_ = false;
};

}  // namespace lumiqo
