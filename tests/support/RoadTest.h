#pragma once

#include "tools/road/Road.h"
#include "tools/standin/StandinService.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace lumiqo {
class Form1;
class Form2;
class WebBrowser;
}  // namespace lumiqo

namespace lumiqo::test {

// Long enough for the engine's first start on a busy machine.
constexpr int kLoadTimeout = 30000;

Form1* MainWindow();
// The loaded selection window, or nullptr; never loads one.
Form2* SelectionWindow();
// Whether a selection window has gone with its unload: destroyed, or kept
// hidden, cut off from its handlers, for the next search.
bool Unloaded(const QPointer<Form2>& window);
// Whether an unloaded selection window is done with: destroyed, or kept and
// reset to a blank page for the next search (whatever its last page still
// loaded came before that).
bool Retired(const QPointer<Form2>& window);
// Waits for the first contentful paint of the document shown: the engine
// drops input to a document until then, when a user would see nothing there
// to click yet, and on a busy machine a load completes well before it.
bool WaitUntilPainted(WebBrowser* browser);
// Clicks an element of the page in the pane with a real mouse click, once
// the page is painted.
bool ClickElement(WebBrowser* browser, const QString& elementId);
// What a script returns in the page shown in the pane; invalid when it did
// not answer in time.
QVariant Evaluate(WebBrowser* browser, const QString& script);

// Base of the tests that walk the road of a request in real windows against
// the stand-in service: search, open a song, choose it.
class RoadTest : public QObject {
    Q_OBJECT

protected:
    Road road_;
    // The road's own stand-in, which every road test is served by.
    StandinService& service_ = road_.Service();

    // Starts the stand-in and points the windows at it.
    void Listen();
    // Listen(), then shows the main window: where every road test starts.
    void StartAtTheMainWindow();
    QString Link(int songId) const;
    // The player reply's address for a song, on the stand-in.
    QString PlayerAddress(int songId) const;

    // Types a name and presses "确定"; returns once the result list is shown.
    void Search(const QString& name);
    // Clicks a link of the shown page and waits for the page it leads to.
    void OpenLink(const QString& elementId, const QString& expectedPath);
    // Opens a song's page and presses "选择完毕"; returns once its reply is read.
    void Choose(int songId);
    void CloseSelection();
};

}  // namespace lumiqo::test
