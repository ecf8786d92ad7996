#pragma once

#include <QDate>
#include <QString>

class QTextStream;
class Storage;

// `vestrano --due` for scheduled jobs: what is due or within its lead time, soonest first, one
// line per item with tab-separated plate, item, due date (dd/mm/yyyy), km left and days left
// (blank when not known; negative once passed). The card deadlines no plan item stands for are
// listed too, from 7 days before, as the deadline lists show them. Vehicles sold or scrapped
// only when `includeRetired`.
namespace due_command {

// Exit 0 done (also when nothing is due), 1 failed with the reason on `errors`.
int run(Storage& storage, const QDate& today, QTextStream& out, QTextStream& errors, bool includeRetired = false);
// The same on a data folder, which must exist.
int run(const QString& dataDir, const QDate& today, QTextStream& out, QTextStream& errors, bool includeRetired = false);

} // namespace due_command
