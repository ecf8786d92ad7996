#pragma once

#include "storage/record_store.h"

#include <QDate>
#include <QMap>
#include <QPair>
#include <QString>

// A fleet whose vehicle AB123CD (card 2) has five years of costs among other plates' costs, with
// every total worked out apart, in integers, as the entries are written.
namespace history_fixture {

inline const QString kPlate = QStringLiteral("AB123CD");
inline constexpr RecordId kCard = 2;
inline constexpr int kFirstYear = 2022;
inline constexpr int kLastYear = 2026;

struct Expected {
    qint64 total = 0; // ten-thousandths of a euro
    QMap<int, qint64> byYear;
    QMap<QString, qint64> byReason; // by the reason in lower case
    QMap<int, int> countByYear;
    int voided = 0;
    int unreadable = 0;
    RecordId voidedId = 0; // in kLastYear - 1
};

// Writes the cards and the five year files into `dir` (trailing separator). The entry at
// Expected::voidedId is counted in no total: the caller voids it.
Expected writeFleet(const QString& dir, int entriesPerYear = 300);

} // namespace history_fixture
