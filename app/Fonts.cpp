#include "app/Fonts.h"

#include <QApplication>

namespace lumiqo {
namespace {

const QString kSans = QStringLiteral("Noto Sans CJK SC");
const QString kSerif = QStringLiteral("Noto Serif CJK SC");
const QString kBrush = QStringLiteral("AR PL UKai CN");
const QString kMing = QStringLiteral("AR PL UMing CN");

}  // namespace

void InstallFonts()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), {kSerif, kMing});
    QFont::insertSubstitutions(QStringLiteral("幼圆"), {kSans});
    // The calligraphic faces all fall back to the one brush-script face we have.
    for (const QString& calligraphic : {QStringLiteral("隶书"), QStringLiteral("楷体"), QStringLiteral("方正舒体")})
        QFont::insertSubstitutions(calligraphic, {kBrush, kSerif});

    QFont uiFont(kSans);
    uiFont.setPointSizeF(9);
    QApplication::setFont(uiFont);
}

QFont LayoutFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

}  // namespace lumiqo
