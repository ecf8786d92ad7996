/*
 * Helpers shared by the backup tests. randomBytes makes repeatable contents. writeDataFolder fills
 * a folder with record files, photos, an attachment, a store file and a spreadsheet the backup
 * must skip. snapshot maps each relative path to its bytes, so a whole folder can be compared
 * before and after a backup or restore.
 */
#pragma once

#include "support/record_fixtures.h"

#include "costs/cost_record.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRandomGenerator>

// Data folders for the backup and restore tests.

inline QByteArray randomBytes(qsizetype n, quint32 seed) {
    // A fixed seed gives the same bytes on every call, so a test can rebuild a file's content
    // later to find it inside an archive.
    QRandomGenerator random(seed);
    QByteArray bytes(n, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// A data folder with every kind of file a backup holds, and one it must leave out.
inline void writeDataFolder(const QString& dir) {
    QDir().mkpath(dir);
    // Sizes are whole multiples of the record size: 3 vehicle cards, and 5 and 2 cost records for
    // 2025 and 2026, which the summary test counts.
    fixtures::writeFile(dir + QStringLiteral("Parco_Automezzi.pro"), randomBytes(3 * TSchedaVeicolo::kRecordSize, 1));
    fixtures::writeFile(dir + QStringLiteral("2025.eur"), randomBytes(5 * TSchedaCosto::kRecordSize, 2));
    fixtures::writeFile(dir + QStringLiteral("2026.eur"), randomBytes(2 * TSchedaCosto::kRecordSize, 3));
    fixtures::writeFile(dir + QStringLiteral("unins000.dll"), QByteArrayLiteral("[Accesso]\r\nValore=4142\r\n"));
    QDir(dir).mkpath(QStringLiteral("Autoparco"));
    QDir(dir).mkpath(QStringLiteral("Documenti_Allegati"));
    fixtures::writeFile(dir + QStringLiteral("Autoparco/Scheda_Veicolo_1.jpg"), randomBytes(20000, 4));
    fixtures::writeFile(dir + QStringLiteral("Autoparco/Scheda_Veicolo_3.jpg"), randomBytes(7000, 5));
    fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/libretto è.pdf"), randomBytes(9000, 6));
    // The spreadsheet is the file a backup leaves out; a restore leaves it where it is.
    fixtures::writeFile(dir + QStringLiteral("Parco_Automezzi.xls"), QByteArrayLiteral("<table></table>"));
}

// Every file of the data folder outside Backup/, with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(dir).relativeFilePath(path);
        // Names are relative with '/' separators. Files under Backup/ are skipped, so archives
        // written into the data folder do not count as data changes.
        if (!name.startsWith(QStringLiteral("Backup/")))
            files.insert(name, fixtures::readFile(path));
    }
    return files;
}
