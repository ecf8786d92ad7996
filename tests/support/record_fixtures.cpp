/*
 * Builds vehicle cards and reads or writes the vehicles file directly, around the program's own
 * code: the file is the cards' fixed-size encodings laid end to end, with nothing between them.
 */
#include "support/record_fixtures.h"

#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QFile>

namespace fixtures {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure, just as a failed open does; either ends the test process.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, which readVehicles turns into no cards.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TSchedaVeicolo vehicle(std::initializer_list<std::pair<TSchedaVeicolo::Field, QString>> values) {
    TSchedaVeicolo card;
    for (const auto& [field, value] : values)
        card[field] = value;
    return card;
}

// Every field carries the tag, so cards made with different tags differ in all four fields; tag
// "1" gives the plate "TG1".
TSchedaVeicolo vehicle(const QString& tag) {
    return vehicle({{TSchedaVeicolo::Tipo, QStringLiteral("Auto ") + tag},
                    {TSchedaVeicolo::Marca, QStringLiteral("Marca ") + tag},
                    {TSchedaVeicolo::Modello, QStringLiteral("Modello ") + tag},
                    {TSchedaVeicolo::Targa, QStringLiteral("TG") + tag}});
}

void writeVehicles(const QString& programDir, const QList<TSchedaVeicolo>& cards) {
    QByteArray bytes;
    for (const TSchedaVeicolo& c : cards)
        bytes += c.encode();
    writeFile(FileStorage::vehiclesPath(programDir), bytes);
}

QList<TSchedaVeicolo> readVehicles(const QString& programDir) {
    const QByteArray bytes = readFile(FileStorage::vehiclesPath(programDir));
    QList<TSchedaVeicolo> cards;
    // Only whole records are decoded: a trailing piece shorter than kRecordSize is ignored.
    for (qsizetype at = 0; at + TSchedaVeicolo::kRecordSize <= bytes.size(); at += TSchedaVeicolo::kRecordSize)
        cards.append(TSchedaVeicolo::decode(QByteArrayView(bytes).sliced(at, TSchedaVeicolo::kRecordSize)));
    return cards;
}

} // namespace fixtures
