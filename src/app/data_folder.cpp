/*
 * Decides which folder holds the program's data and where delivered files come from. It also
 * remembers the user's chosen folder or database in an INI settings file, and checks that a folder
 * can really be written. gather() collects the machine's facts and resolve() turns them into one
 * folder by fixed priority, so the order can be tested with made-up facts. seed() and
 * deliveredFile() combine that folder with deliveredDir().
 */
#include "app/data_folder.h"

#include "records/whole_file_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace data_folder {

namespace {

const QString kChosenKey = QStringLiteral("dataFolder");
const QString kDatabaseKey = QStringLiteral("database");
const QString kInstalledRelative = QStringLiteral("../share/vestrano");

// Normalises to an absolute path ending in a separator, the form Resolved promises.
Resolved made(const QString& dir, Source source, bool mayCreate) {
    return {withSeparator(QDir(dir).absolutePath()), source, mayCreate};
}

} // namespace

// For example "C:/dati" becomes "C:/dati/", while a path already ending in '/' or the native
// separator is returned unchanged.
QString withSeparator(const QString& dir) {
    if (dir.endsWith(u'/') || dir.endsWith(QDir::separator()))
        return dir;
    return dir + u'/';
}

// The first non-empty source wins. Example: with no option, environment or remembered folder, a
// writable executable folder of an installed copy is still passed over for the per-user folder.
Resolved resolve(const Facts& facts) {
    if (!facts.option.isEmpty())
        return made(facts.option, Source::Option, true);
    if (!facts.environment.isEmpty())
        return made(facts.environment, Source::Environment, true);
    // Only the remembered choice comes back with mayCreate false.
    if (!facts.chosen.isEmpty())
        return made(facts.chosen, Source::Chosen, false);
    if (facts.executableFolderWritable && !facts.installed && !facts.executableFolder.isEmpty())
        return made(facts.executableFolder, Source::ExecutableFolder, true);
    return made(facts.perUser, Source::PerUser, true);
}

QString userSettingsFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vestrano"), QStringLiteral("vestrano"))
        .fileName();
}

QString remembered(const QString& settingsFile) {
    if (settingsFile.isEmpty())
        return {};
    return QSettings(settingsFile, QSettings::IniFormat).value(kChosenKey).toString();
}

bool remember(const QString& settingsFile, const QString& dir) {
    if (settingsFile.isEmpty())
        return false;
    QSettings settings(settingsFile, QSettings::IniFormat);
    // Stored absolute, so a relative folder keeps naming the same place whatever the working
    // directory is next time.
    settings.setValue(kChosenKey, QDir(dir).absolutePath());
    // sync() writes now, so status() reports whether this write failed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString rememberedDatabase(const QString& settingsFile) {
    if (settingsFile.isEmpty())
        return {};
    return QSettings(settingsFile, QSettings::IniFormat).value(kDatabaseKey).toString();
}

bool rememberDatabase(const QString& settingsFile, const QString& address) {
    if (settingsFile.isEmpty())
        return false;
    QSettings settings(settingsFile, QSettings::IniFormat);
    // Removing the key, rather than storing an empty value, makes rememberedDatabase return empty,
    // which is the data-folder case.
    if (address.isEmpty())
        settings.remove(kDatabaseKey);
    else
        settings.setValue(kDatabaseKey, address);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString installedDir(const QString& executableFolder) {
    if (executableFolder.isEmpty())
        return {};
    const QFileInfo shared(QDir(executableFolder).filePath(kInstalledRelative));
    // The canonical path resolves the relative ../ part and follows links.
    return shared.isDir() ? withSeparator(shared.canonicalFilePath()) : QString();
}

QString deliveredDir(const QString& executableFolder) {
    const QString installed = installedDir(executableFolder);
    // Falls back to the executable's own folder, given a trailing separator.
    return installed.isEmpty() ? withSeparator(executableFolder) : installed;
}

Facts gather(const QString& option, const QString& settingsFile) {
    Facts facts;
    facts.option = option;
    facts.environment = qEnvironmentVariable("VESTRANO_DATA_DIR");
    facts.chosen = remembered(settingsFile);
    facts.executableFolder = QCoreApplication::applicationDirPath();
    facts.executableFolderWritable = QFileInfo(facts.executableFolder).isWritable();
    facts.installed = !installedDir(facts.executableFolder).isEmpty();
    facts.perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return facts;
}

bool seed(const QString& dataDir, const QString& deliveredDir, const QString& name, QString* error) {
    const QString target = dataDir + name;
    const QString source = deliveredDir + name;
    // Nothing to do when the data folder already has the file or nothing was delivered; both count
    // as success.
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
        return true;
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    return copyWholeFile(source, target, error);
}

QString deliveredFile(const QString& dataDir, const QString& deliveredDir, const QString& name) {
    // The data folder's path is returned when its copy exists, and also as the last resort when no
    // delivered copy exists.
    if (QFileInfo::exists(dataDir + name) || deliveredDir.isEmpty() || !QFileInfo::exists(deliveredDir + name))
        return dataDir + name;
    return deliveredDir + name;
}

QString problemWith(const QString& dir) {
    const QFileInfo info(dir);
    const QString shown = QDir::toNativeSeparators(dir);
    if (!info.exists())
        return QStringLiteral("Attenzione: la cartella %1 non esiste o non è raggiungibile.").arg(shown);
    if (!info.isDir())
        return QStringLiteral("Attenzione: %1 non è una cartella.").arg(shown);
    // Permission bits do not tell the truth on network folders: try a real file.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".vestrano-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("Attenzione: non è possibile scrivere nella cartella %1.\n\r\n\r"
                              "Accertarsi di possedere i privilegi di scrittura nella cartella.")
            .arg(shown);
    return {};
}

} // namespace data_folder
