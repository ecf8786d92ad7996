/*
 * The table of kinds a data folder keeps, built once on first call and shared by every caller, and
 * two lookups over it. kindOf splits a relative path at its first slash into a folder and a bare
 * name, then tries each kind with that folder against its anchored pattern. isKeptFile resolves
 * both the data folder and the target through the links that exist, and asks kindOf, ignoring
 * case, about the part of the target below the folder.
 */
#include "storage/data_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace data_files {

namespace {

// Escaped so a fixed name matches only itself: "Parco_Automezzi.pro" does not match
// "Parco_AutomezziXpro".
QString literal(const char* name) {
    return QRegularExpression::escape(QString::fromLatin1(name));
}

// Where `path` really is: links followed for the part that exists, the rest appended.
QString resolved(const QString& path) {
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    if (info.exists())
        return info.canonicalFilePath();
    QString tail = info.fileName();
    QDir parent = info.dir();
    // Climbs until a folder that exists, or the root, moving each missing folder's name to the
    // front of the tail. For example, "/data/new/sub/x", where only "/data" exists (as a link),
    // gives "/data"'s real path plus "/new/sub/x".
    while (!parent.exists() && !parent.isRoot()) {
        tail = QFileInfo(parent.path()).fileName() + u'/' + tail;
        parent = QFileInfo(parent.path()).dir();
    }
    return QDir(parent.canonicalPath()).filePath(tail);
}

} // namespace

const std::vector<FileKind>& all() {
    static const std::vector<FileKind> kinds = {
        {Kind::Vehicles, QString(), literal(kVehicleFileName), kVehicleRecordSize, true},
        {Kind::CostYear, QString(), QStringLiteral("[0-9]{4}\\.eur"), kCostRecordSize, true},
        {Kind::PasswordStore, QString(), literal(kPasswordStoreName), 0, true},
        {Kind::Photo, QString::fromLatin1(kPhotoFolder), QStringLiteral("[^/\\\\]+"), 0, true},
        {Kind::Attachment, QString::fromLatin1(kAttachmentFolder), QStringLiteral("[^/\\\\]+"), 0, true},
        {Kind::Backup, QString::fromLatin1(kBackupFolder), QStringLiteral("[^/\\\\]+"), 0, false},
        {Kind::OdometerReadings, QString(), literal(kOdometerFileName), kOdometerRecordSize, true},
        {Kind::MaintenancePlan, QString(), literal(kMaintenancePlanFileName), kMaintenancePlanRecordSize, true},
        {Kind::Services, QString(), literal(kServiceFileName), kServiceRecordSize, true},
        {Kind::FuelLog, QString(), literal(kFuelFileName), kFuelRecordSize, true},
        {Kind::VehicleStates, QString(), literal(kVehicleStateFileName), kVehicleStateRecordSize, true},
        {Kind::FullVins, QString(), literal(kFullVinFileName), kFullVinRecordSize, true},
        {Kind::VoidedCosts, QString(), literal(kVoidedCostsFileName), kVoidedCostRecordSize, true},
        {Kind::ImportJournal, QString(), QStringLiteral("\\.vestrano-import-.+\\.journal"), 0, false},
    };
    return kinds;
}

std::optional<FileKind> kindOf(const QString& relativePath, Qt::CaseSensitivity cs) {
    const qsizetype slash = relativePath.indexOf(u'/');
    // "Autoparco/a.jpg" gives the folder "Autoparco" and the bare name "a.jpg". "a/b/c" leaves
    // "b/c" as the bare name, which no pattern accepts once anchored.
    const QString folder = slash < 0 ? QString() : relativePath.left(slash);
    const QString bare = slash < 0 ? relativePath : relativePath.mid(slash + 1);
    // Empty names, dot entries and names holding a NUL character are refused before any pattern is
    // tried.
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String("..") || bare.contains(QChar(0)))
        return std::nullopt;
    for (const FileKind& kind : all()) {
        if (kind.folder.compare(folder, cs) != 0)
            continue;
        // Compiled again for each candidate kind on each call, with the requested case
        // sensitivity.
        const QRegularExpression name(QRegularExpression::anchoredPattern(kind.pattern),
                                      cs == Qt::CaseSensitive ? QRegularExpression::NoPatternOption
                                                              : QRegularExpression::CaseInsensitiveOption);
        if (name.match(bare).hasMatch())
            return kind;
    }
    return std::nullopt;
}

bool isKeptFile(const QString& dataDir, const QString& target) {
    const QString root = resolved(dataDir);
    const QString file = resolved(target);
    // The added slash keeps a sibling such as "/data2/x" from counting as inside "/data", and the
    // data folder itself never counts.
    if (!file.startsWith(root + u'/'))
        return false;
    // Matched ignoring case, so "parco_automezzi.PRO" inside the folder is still a kept file.
    return kindOf(file.mid(root.size() + 1), Qt::CaseInsensitive).has_value();
}

} // namespace data_files
