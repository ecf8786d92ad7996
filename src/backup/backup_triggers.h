#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// When a backup is taken besides the daily one at login: once the first data is saved, every
// few hours while the program stays open and the data changes, and at closing after changes.
namespace backup {

inline constexpr int kWhileOpenHours = 4;
inline constexpr int kWatchMinutes = 2;

// Whether the archive holds more than the password store: a first backup taken before any
// vehicle or cost was saved does not.
bool holdsData(const QString& archivePath);

// While the program is open: a backup is due when the data changed since the last one taken
// here and either there is no backup holding data yet, or the newest is kWhileOpenHours old.
bool isDueWhileOpen(bool changed, const std::optional<QDateTime>& newest, bool newestHoldsData, const QDateTime& now);

} // namespace backup
