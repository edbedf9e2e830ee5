#include "app/MessageBox.h"

#include "app/ModalScope.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

namespace lumiqo {

QString AppTitle() { return QStringLiteral("Lumiqo"); }

int MsgBox(const QString& text, int style, const QString& title)
{
    // The box belongs to no window: any window may unload while it is open
    // (a reply accepted, a renderer gone), and a box freed with its parent
    // inside its own loop would be freed twice. It only stands over the
    // active window.
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? AppTitle() : title, text, QMessageBox::NoButton);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowModality(Qt::ApplicationModal);
    if (style == vbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    if (QWidget* over = QApplication::activeWindow()) {
        box.winId();
        box.windowHandle()->setTransientParent(over->windowHandle());
        // Centred over that window, as a box that belonged to it would be.
        box.adjustSize();
        box.move(over->frameGeometry().center() - box.rect().center());
    }
    const ModalScope modal;
    const int answer = box.exec();
    if (style == vbYesNo)
        return answer == QMessageBox::Yes ? vbYes : vbNo;
    return vbOK;
}

}  // namespace lumiqo
