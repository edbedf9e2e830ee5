/*
 * Builds a small login form on the stack, runs it in a nested event loop and turns the outcome
 * into optional credentials. The two fields are read only after acceptance; closing the dialog in
 * another way gives nullopt. Everything lives for one call, so nothing typed carries over to the
 * next question.
 */
#include "platform/network/ProxyDialog.h"

#include "app/MessageBox.h"
#include "app/ModalScope.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace lumiqo {

std::optional<ProxyCredentials> AskProxyCredentials(const QString& proxyName)
{
    // Parentless: the window that was active may unload while this is open
    // (a selection window closed), and would free the dialog in its loop.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ProxyLogin"));
    dialog.setWindowTitle(AppTitle());
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(QStringLiteral("代理服务器 %1 要求输入用户名和密码").arg(proxyName), &dialog);
    text->setObjectName(QStringLiteral("ProxyText"));
    auto* user = new QLineEdit(&dialog);
    user->setObjectName(QStringLiteral("ProxyUser"));
    user->setAccessibleName(QStringLiteral("用户名"));
    auto* password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("ProxyPassword"));
    password->setAccessibleName(QStringLiteral("密码"));
    password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Made without a parent: addLayout below hands it to the outer layout, which belongs to the
    // dialog.
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名"), user);
    fields->addRow(QStringLiteral("密码"), password);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    user->setFocus();

    if (QWidget* over = QApplication::activeWindow()) {
        // Forces the native window into being; until then windowHandle() is null. A transient
        // parent ties the stacking order without owning the dialog.
        dialog.winId();
        dialog.windowHandle()->setTransientParent(over->windowHandle());
        // Sized before the centre is worked out: over a frame centred at (500, 400), a 300 by 150
        // dialog has its own centre at (149, 74) and moves to (351, 326).
        dialog.adjustSize();
        dialog.move(over->frameGeometry().center() - dialog.rect().center());
    }
    const ModalScope modal;
    // A loop of its own, which the caller's signal needs (see the header).
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ProxyCredentials{user->text(), password->text()};
}

}  // namespace lumiqo
