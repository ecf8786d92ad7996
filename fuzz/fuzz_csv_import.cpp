// A spreadsheet file the user imports: its text encoding and separator found, its rows read,
// and every row checked and made into a vehicle card and into a cost entry, with the columns
// matched by their headers and again as a user might pick them by hand.
#include "import/csv_table.h"
#include "import/import_rules.h"
#include "records/record_layout.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kYear = QStringLiteral("2026");

// Every column in turn fills the next field, and columns beyond the fields stay out; so every
// rule meets whatever the file holds, whatever its headers say.
QList<int> everyColumnInOrder(const import_rules::Target& target, const QStringList& header) {
    QList<int> mapping;
    const auto fields = static_cast<qsizetype>(target.fields.size());
    for (qsizetype column = 0; column < header.size(); ++column)
        mapping.append(column < fields ? static_cast<int>(column) : import_rules::kNotImported);
    return mapping;
}

void importInto(const import_rules::Target& target, const csv::Table& table, const QList<int>& mapping) {
    const import_rules::Check check = import_rules::check(target, table, mapping, kYear);
    if (check.rowProblems.size() != table.rows.size() || check.records.size() != table.rows.size())
        std::abort();
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        // What is written must be one whole record, or nothing for a row with problems.
        const QByteArray& record = check.records[i];
        if (check.rowProblems[i].isEmpty() ? record.size() != target.layout->recordSize() : !record.isEmpty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const csv::Table table = csv::read(QByteArrayView(data, static_cast<qsizetype>(size)));
    for (const import_rules::Target* target : {&import_rules::vehicles(), &import_rules::costs()}) {
        importInto(*target, table, import_rules::mapByHeader(*target, table.header));
        importInto(*target, table, everyColumnInOrder(*target, table.header));
    }
    return 0;
}
