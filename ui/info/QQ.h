/*
 * Supplies the texts, twip sizes and picture resource for one ContactForm, whose constructor
 * builds the controls from them in the order Layout declares its fields; only the object name is
 * set here.
 */
#pragma once

#include "ui/info/ContactForm.h"

namespace lumiqo {

// The QQ contact window.
class QQ : public ContactForm {
    Q_OBJECT

public:
    QQ()
        : ContactForm(FormClass::QQ, {QStringLiteral("添加QQ"), QSize(5895, 5730), QStringLiteral("二维码加QQ"),
                                      QRect(0, 0, 5775, 5655), QRect(360, 480, 5000, 5000),
                                      QStringLiteral(":/pictures/qq-code.jpg"), QStringLiteral("QQ 二维码"),
                                      QStringLiteral("Lumiqo 用户反馈 QQ 群：见项目主页（示例联系方式）")})
    {
        setObjectName(QStringLiteral("QQ"));
    }
};

}  // namespace lumiqo
