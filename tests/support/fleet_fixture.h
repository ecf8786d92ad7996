#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A small fleet of every kind a data folder keeps, written through the stores, and a way to see a
// folder's files whole: what moving a fleet, or backing it up, must bring back byte for byte.
namespace fleet_fixture {

// Into the data folder `dir`: 30 cards, 500 entries of 2026 and an empty 2025, 3, 4, 5 ... records
// of every added record file, a photo, a document and, when asked, a password store.
void write(const QString& dir, bool passwordStore = true);

// Every file under `dir` with the SHA-256 of its bytes, by path relative to `dir`; the Backup
// folder is left out.
QMap<QString, QByteArray> filesUnder(const QString& dir);

} // namespace fleet_fixture
