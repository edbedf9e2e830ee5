#include "app/Locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lumiqo {

void InstallChineseLocale(QCoreApplication& app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalog : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* translator = new QTranslator(&app);
        // A missing catalog leaves Qt's English texts, which is no reason to stop.
        if (translator->load(chinese, catalog, QStringLiteral("_"), folder))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

}  // namespace lumiqo
