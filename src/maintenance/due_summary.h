#pragma once

#include "maintenance/due_maintenance.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <vector>

// What can fall due in the next days across the fleet, kept in a small file of the data folder
// beside the records it comes from, so the reminder and the lists of what is due need not read
// the cards, the readings and the plans on every opening. An item's due date and km do not
// depend on the day it is looked at, only on the records, so the summary keeps, per plan item
// and card date, the first day it can be due and what its state rests on.
//
// The summary is never trusted blindly: it names the size, place and change times of the three
// files it comes from, and anything that wrote them since (this program, an older copy, a restore,
// a copy killed half-way) makes it stale; a stale, damaged or missing summary is built again from
// the records. It is only saved when those files were not written just before it was built, since
// a write in the same tick of the file system's clock would leave their change times as they were.
namespace due_summary {

inline constexpr int kHorizonDays = 14; // a summary serves this many days past the day it was built

struct Settings {
    // How long the records must have stood unwritten, by the file system's clock, for a summary
    // built from them to be saved.
    qint64 settleNanoseconds = 2'000'000'000;
    int horizonDays = kHorizonDays;
};

// One card deadline of the four kinds the deadline lists show, due on the day asked.
struct CardDateDue {
    qint64 cardId = 0;
    int kind = 0; // deadlines::Kind
    QDate date;
    qsizetype leading = 0; // where the card's leading fields start in Due::cards
};

struct Due {
    QList<DueMaintenanceRow> rows;      // as due_maintenance::collectDue gives them
    std::vector<CardDateDue> cardDates; // the four kinds, as the reminder lists them
    QByteArray cards;                   // holds each card's leading fields (type to plate), leadingSize apart

    // The leading fields of a card the summary names; empty when it names none.
    QByteArrayView leadingOf(qint64 cardId) const;

    std::vector<qint64> cardIds; // ascending
    std::vector<bool> cardPresent;
    qsizetype leadingStart = 0;
    qsizetype leadingSize = 0;
};

// The bytes of a card record from its start to the end of its plate.
qsizetype leadingSize();

struct Ask {
    due_maintenance::Options options;
    // The reminder lists a plan item that stands for a card deadline once, as the card's
    // deadline: such items are left out of the rows when the deadline is among cardDates.
    bool leaveOutListed = false;
};

// What is due on `today`, from the summary, built again first when it is stale. Throws
// RecordFileError when the records themselves cannot be read.
Due collect(const QString& programDir, const QDate& today, const Ask& ask = {}, const Settings& settings = {});

// Whether the folder has plans: without them nothing is kept (the folder stays as it was) and the
// records are quick to read anyway.
bool worthKeeping(const QString& programDir);

// Whether the summary on disk answers for `today` as the records stand (for tests and benches).
bool isCurrent(const QString& programDir, const QDate& today);

} // namespace due_summary
