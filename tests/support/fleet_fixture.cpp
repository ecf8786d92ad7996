/*
 * Builds a sample program folder through FileStorage. It writes 30 vehicle cards, 500 cost entries
 * for 2026, an empty 2025 year, one file for each added record kind with growing record counts, a
 * photo, a document and, if asked, the password file. filesUnder maps each file below a folder,
 * except those under Backup/, to its SHA-256 hash, so tests can compare a folder before and after
 * a run.
 */
#include "support/fleet_fixture.h"

#include "storage/file_storage.h"
#include "storage/record_kinds.h"
#include "storage/record_layouts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace fleet_fixture {

void write(const QString& dir, bool passwordStore) {
    QDir().mkpath(dir);
    FileStorage storage(QDir(dir).absolutePath() + QLatin1Char('/'));
    auto cards = storage.vehicles();
    const RecordLayout& v = record_layouts::vehicle();
    for (int i = 0; i < 30; ++i) {
        QStringList values(v.fieldCount());
        // Zero-padded plates, from AB000CD to AB029CD.
        values[v.indexOf("Targa")] = QStringLiteral("AB%1CD").arg(i, 3, 10, QLatin1Char('0'));
        values[v.indexOf("Marca")] = QStringLiteral("Citroën");
        // Non-ASCII text, to exercise encoding.
        values[v.indexOf("Note")] = QStringLiteral("Spesa € 12 – “urgente”");
        cards->append(v.encode(values));
    }
    cards->close();
    auto costs = storage.costYear(2026);
    costs->appendAll(500, [](int i) {
        return record_layouts::cost().encode(
            {QString::number(i % 28 + 1), QStringLiteral("Gennaio"), QStringLiteral("2026")});
    });
    costs->close();
    // Creates the 2025 store with no records in it.
    storage.costYear(2025)->close();
    // The first added kind gets 3 records, the next 4, and so on.
    int n = 3;
    for (const record_kinds::Added& kind : record_kinds::added()) {
        auto records = storage.records(kind.fileName, *kind.layout);
        const RecordLayout& layout = *kind.layout;
        records->appendAll(n++, [&](int i) {
            QStringList values(layout.fieldCount());
            values[0] = QStringLiteral("%1 n. %2 è").arg(kind.fileName).arg(i);
            return layout.encode(values);
        });
        records->close();
    }
    storage.photos().write(QStringLiteral("Scheda_Veicolo_1.jpg"), QByteArray(5000, '\xff'));
    storage.documents().write(QStringLiteral("libretto.pdf"), QByteArray("%PDF-1.4 ..."));
    QFile passwords(QDir(dir).filePath(QStringLiteral("unins000.dll")));
    // Skipped when not asked for, or when the file cannot be opened.
    if (passwordStore && passwords.open(QIODevice::WriteOnly))
        passwords.write("[Accesso]\r\nValore=54FD055F4243285080D67FE73419\r\n");
}

QMap<QString, QByteArray> filesUnder(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(dir).relativeFilePath(path);
        // Backup contents are left out of the comparison.
        if (relative.startsWith(QLatin1String("Backup/")))
            continue;
        QFile f(path);
        // Files that cannot be opened are left out of the map.
        if (f.open(QIODevice::ReadOnly))
            files.insert(relative, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

} // namespace fleet_fixture
