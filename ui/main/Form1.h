#pragma once

#include "app/Form.h"

#include <QString>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumiqo {

class MediaPlayer;
class Picture;
class SearchReadiness;

// The main window: the song search, the link box with its commands, the
// player and the pictures that open the help and contact windows.
class Form1 : public Form {
    Q_OBJECT

public:
    Form1();

    void Form_Load() override;

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QGroupBox* Frame5;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    MediaPlayer* wm1;
    Picture* Image1;
    Picture* Image2;
    Picture* Image3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The controls where the layout puts them, with their names for
    // assistive technology and their tab order.
    void BuildLayout();
    // The handlers, keys, and the watch on the name box that gets the next
    // search ready while the user types.
    void Wire();

    void Command1_Click();
    // Hides this window and opens the selection window on the search for
    // `name`: the road of a search once nothing more needs to get ready.
    void Search(const QString& name);
    void GoOnWithPendingSearch();
    void CancelPendingSearch();
    void Text1_MouseDown();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();

    SearchReadiness* readiness_;
    // The name of a search pressed before it could go ahead; it goes on once
    // the search is ready.
    std::optional<QString> pendingSearch_;
};

}  // namespace lumiqo
