#pragma once

#include "history/full_vin.h"
#include "records/field_criteria.h"
#include "records/parallel_work.h"
#include "vehicles/vehicle_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

class RecordSource;

// Finding vehicle cards by up to ten text criteria, and the row each found card shows.
namespace vehicle_search {

using F = TSchedaVeicolo;

// The fields searched, in the order of the criteria fields on the screen.
inline constexpr std::array<F::Field, 10> kCriteriaFields = {F::Tipo,         F::Destinazione, F::Marca,   F::Modello,
                                                             F::Targa,        F::Stato,        F::Autista, F::Meccanico,
                                                             F::Proprietario, F::Note};

// A criterion takes part when it is not blank. It is matched as typed (blanks included, except
// in the plate, where blanks do not count) anywhere inside its field as stored, the letters A-Z and a-z counting alike;
// accented letters match only themselves. A card is found when every set criterion matches.
class Criteria {
public:
    explicit Criteria(const std::array<QString, 10>& texts);

    int setCount() const { return m_criteria.setCount(); }
    bool matches(QByteArrayView record) const { return m_criteria.matches(record); }

private:
    FieldCriteria m_criteria;
};

// The chassis number, matched like the other criteria but against the whole number where one is
// kept beside the card (the card's own field holds only its start).
class ChassisCriterion {
public:
    ChassisCriterion() = default;
    ChassisCriterion(const QString& text, FullVins vins);

    bool isSet() const { return !m_text.isEmpty(); }
    // Only reads: called from several threads at once.
    bool matches(qint64 position, QByteArrayView record) const;

private:
    QString m_text; // lower-cased a-z; empty when not set
    FullVins m_vins;
};

// Tipo | Marca Modello | Targa | Proprietario | Anno | Chilometri, in fixed-width columns.
QString row(QByteArrayView record);

// Appends the row of every found card in file order. Throws RecordFileError; the rows made
// before a failure stay in `rows`.
void collect(RecordSource& file, const Criteria& criteria, std::vector<QString>& rows,
             int workers = parallel_work::defaultWorkers(), const ChassisCriterion& chassis = {});

} // namespace vehicle_search
