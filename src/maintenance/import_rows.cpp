/*
 * Shared steps of the CSV imports of vehicle-tied records. readFleet indexes every vehicle card by
 * plate key once, and columnsOf and checkFile judge the header. Each row is then read with cell,
 * wholeNumber and cardOf before addRow files either its record or its problems. addRow keeps the
 * Check's problem and record lists in step, one entry each per row.
 */
#include "maintenance/import_rows.h"

#include "records/short_text.h"
#include "records/text_rules.h"
#include "vehicles/vehicle_record.h"

#include <QRegularExpression>

namespace import_rows {

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

// Every character at or below the space is dropped, tabs and control characters as well as blanks,
// before text::upperAZ folds the case.
QString plateKey(const QString& plate) {
    QString key;
    for (QChar c : plate)
        if (c > u' ')
            key.append(c);
    return text::upperAZ(key);
}

Fleet readFleet(Storage& storage) {
    Fleet fleet;
    const auto& plate = TSchedaVeicolo::layout().field(TSchedaVeicolo::Targa);
    std::unique_ptr<RecordStore> cards;
    try {
        cards = storage.vehicles(Storage::Open::Existing);
    } catch (const MissingStoreError&) {
        return fleet; // no cards yet, and none created by looking
    }
    // The plate is read straight from the raw record at its field's offset and capacity. Blank
    // plates go into neither map, and a key shared by several cards keeps them all for cardOf to
    // report.
    cards->scan([&](qint64 position, QByteArrayView record) {
        const QString text = short_text::read(record.sliced(plate.offset), plate.capacity);
        if (!text.isEmpty()) {
            fleet.byPlate[plateKey(text)].append(position);
            fleet.plates.insert(position, text);
        }
        return true;
    });
    cards->close();
    return fleet;
}

Columns columnsOf(const QStringList& header, const QList<std::pair<QString, QStringList>>& fields,
                  QStringList& general) {
    Columns columns;
    for (const auto& [name, aliases] : fields) {
        QStringList keys{import_rules::headerKey(name)};
        for (const QString& alias : aliases)
            keys.append(import_rules::headerKey(alias));
        for (int i = 0; i < header.size(); ++i) {
            if (!keys.contains(import_rules::headerKey(header[i])))
                continue;
            // The first matching column wins. A later match only adds a message, so the map never
            // holds two columns for one field.
            if (columns.of.contains(name))
                general.append(QStringLiteral("Il campo %1 è scelto per più colonne.").arg(name));
            else
                columns.of.insert(name, i);
        }
    }
    return columns;
}

void checkFile(const csv::Table& table, const Columns& columns, const QStringList& required, import_rules::Check& out) {
    if (table.header.isEmpty())
        out.general.append(QStringLiteral("Il file è vuoto."));
    else if (table.rows.isEmpty())
        out.general.append(QStringLiteral("Il file non contiene righe da importare."));
    // Missing columns are reported only when there is a header, so an empty file gets just the one
    // message.
    for (const QString& name : required)
        if (!table.header.isEmpty() && columns[name] < 0)
            out.general.append(QStringLiteral("Nessuna colonna per il campo obbligatorio %1.").arg(name));
}

QString cell(const csv::Row& row, int column) {
    // A column past the row's end reads as empty through QList::value. simplified() also turns
    // each inner run of blanks into one.
    return column < 0 ? QString() : text::trimmed(row.fields.value(column)).simplified();
}

std::optional<qint64> wholeNumber(const QString& text, qint64 most) {
    // One to three digits, then groups of exactly three, each after an optional dot or blank.
    // "1.234.567", "12 345" and "1234" pass, while "12.34" and "1,5" do not.
    static const QRegularExpression form(QStringLiteral("^\\d{1,3}([. ]?\\d{3})*$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    digits.remove(u'.').remove(u' ');
    if (digits.size() > 12)
        return std::nullopt;
    const qint64 value = digits.toLongLong();
    if (value > most)
        return std::nullopt;
    return value;
}

std::optional<qint64> cardOf(const Fleet& fleet, const QString& plate, QStringList& problems) {
    if (plate.isEmpty()) {
        problems.append(QStringLiteral("Targa: valore obbligatorio mancante"));
        return std::nullopt;
    }
    const QList<qint64> cards = fleet.byPlate.value(plateKey(plate));
    if (cards.isEmpty()) {
        problems.append(QStringLiteral("Targa: nessun veicolo ha la targa %1").arg(quoted(plate)));
        return std::nullopt;
    }
    if (cards.size() > 1) {
        QStringList numbers;
        for (qint64 c : cards)
            numbers.append(QString::number(c));
        problems.append(QStringLiteral("Targa: la targa %1 è di più schede (%2)")
                            .arg(quoted(plate), numbers.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    return cards.first();
}

void addRow(import_rules::Check& out, QStringList problems, QByteArray record) {
    // A row with problems still adds an entry to both lists, an empty record, so rowProblems[i]
    // and records[i] always describe the same row.
    if (!problems.isEmpty()) {
        ++out.rowsWithProblems;
        record.clear();
    }
    out.rowProblems.append(std::move(problems));
    out.records.append(std::move(record));
}

} // namespace import_rows
