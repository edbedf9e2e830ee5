#pragma once

#include "app/Form.h"

#include <QString>

class QLabel;
class QPushButton;

namespace lumiqo {

class WebBrowser;

// The song selection window: the result list in wb1, the player reply in the
// tiny wb2, and the buttons to choose a song or go back to the list. Its
// panes come from the browser module (platform/BrowserEngine.h).
class Form2 : public Form {
    Q_OBJECT

public:
    Form2();

    void Form_Load() override;
    void Form_Unload() override;

    WebBrowser* wb1;
    WebBrowser* wb2;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label1;

protected:
    void AttachHandlers() override;
    bool Recycle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    void Command1_Click();
    void Command2_Click();
    void wb1_StatusTextChange(const QString& text);
    void wb1_CommandStateChange(int command, bool enable);
    void wb1_NewWindow2(bool* cancel, const QString& href);
    void wb1_DocumentComplete();
    void wb2_DocumentComplete();

    // The listening page the user was sent back from: its link in the list
    // takes the keyboard focus once the list is back.
    QString returnToLink_;
};

}  // namespace lumiqo
