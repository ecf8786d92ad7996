#include "program/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qt_translations {

namespace {

// Qt's Italian catalogue predates the file dialog's type column moving to the icon provider:
// without these, every folder there reads "Folder" among Italian dates and types.
class ItalianQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0) {
            if (qstrcmp(sourceText, "Folder") == 0 || qstrcmp(sourceText, "File Folder") == 0)
                return QStringLiteral("Cartella");
            if (qstrcmp(sourceText, "Drive") == 0)
                return QStringLiteral("Unità");
            if (qstrcmp(sourceText, "Shortcut") == 0)
                return QStringLiteral("Collegamento");
        }
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

QTranslator* install(QCoreApplication& app) {
    auto* translator = new ItalianQtTexts(&app);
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
