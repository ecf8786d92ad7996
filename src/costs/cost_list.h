#pragma once

#include "costs/cost_record.h"
#include "records/field_criteria.h"
#include "records/parallel_work.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class RecordSource;

// The rows of the unpaid list and the cost search, and which entries each of them lists.
namespace cost_list {

using C = TSchedaCosto;

// Marca Modello | Targa | Data | Causale | Beneficiario | Importo, in fixed-width columns.
QString row(QByteArrayView record);
// What ends the row of a voided entry, after its amount.
const QString& voidedMark();
// The row, with the voided mark when the entry at `position` is among `voided`.
QString row(QByteArrayView record, qint64 position, const QSet<qint64>& voided);

// The sum of the amounts that end the rows, as the summary writes its total ("1234,5" shows as
// "1234,50"); a row whose amount cannot be read, or of a voided entry, adds nothing.
QString totalOf(const QStringList& rows);

// Unpaid: the paid flag, trimmed, reads exactly "No".
bool isUnpaid(QByteArrayView record);
// Appends the row of every unpaid entry in file order. Throws RecordFileError; the rows made
// before a failure stay in `rows`.
void collectUnpaid(RecordSource& file, std::vector<QString>& rows, int workers = parallel_work::defaultWorkers());
// The same, leaving out the entries at the positions in `voided`: nothing is left to pay there.
void collectUnpaid(RecordSource& file, const QSet<qint64>& voided, std::vector<QString>& rows,
                   int workers = parallel_work::defaultWorkers());

// The fields the cost search looks in, in the order of its criteria fields on screen.
inline constexpr std::array<C::Field, 10> kSearchFields = {C::Data,         C::Causale, C::Conducente, C::Pagatore,
                                                           C::Beneficiario, C::Targa,   C::Marca,      C::Modello,
                                                           C::Descrizione,  C::Note};

FieldCriteria searchCriteria(const std::array<QString, 10>& texts);
// Appends the row of every entry that matches, in file order. Throws RecordFileError.
void collect(RecordSource& file, const FieldCriteria& criteria, std::vector<QString>& rows,
             int workers = parallel_work::defaultWorkers());
// The same, the entries at the positions in `voided` listed with the voided mark.
void collect(RecordSource& file, const FieldCriteria& criteria, const QSet<qint64>& voided, std::vector<QString>& rows,
             int workers = parallel_work::defaultWorkers());

} // namespace cost_list
