#include "program/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qt_translations {

QTranslator* install(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // "qt" is the catalogue that gathers qtbase and the other modules' texts.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

void useItalianSystemLocale() {
    // LC_ALL would outweigh the rest; what it said about characters stays.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qputenv("LC_CTYPE", all);
        qunsetenv("LC_ALL");
    }
    for (const char* category : {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES"})
        qputenv(category, QByteArrayLiteral("it_IT.UTF-8"));
}

} // namespace qt_translations
