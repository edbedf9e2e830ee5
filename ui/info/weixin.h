#pragma once

#include "ui/info/ContactForm.h"

namespace lumiqo {

// The WeChat contact window.
class weixin : public ContactForm {
    Q_OBJECT

public:
    weixin()
        : ContactForm(FormClass::weixin, {QStringLiteral("添加微信"), QSize(6105, 5700), QStringLiteral("二维码加微信"),
                                          QRect(240, 0, 5655, 5535), QRect(240, 360, 5000, 5000),
                                          QStringLiteral(":/pictures/wechat-code.jpg"), QStringLiteral("微信二维码"),
                                          QStringLiteral("Lumiqo 微信反馈：lumiqo-feedback（示例联系方式）")})
    {
        setObjectName(QStringLiteral("weixin"));
    }
};

}  // namespace lumiqo
