#pragma once

#include "records/record_layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <optional>

// One fill-up of a vehicle, as Rifornimenti.pro keeps it: the card's id (its 1-based position in
// the vehicle file) and the plate at the time, so an export can be read by people and a card id
// that now names another vehicle can be spotted.
struct FuelEntry {
    qint64 cardId = 0;
    QString plate;
    QDate date;
    qint64 km = 0;
    double litres = 0;
    QString amount; // as the cost register writes amounts ("52,40"); empty when not given
    bool full = true;
    bool inCosts = false; // a cost entry was made for it
    qint64 position = 0;  // in the file; 0 until stored

    static const RecordLayout& layout();
    QByteArray encode() const;
    // nullopt for a record whose card id, date, km or litres cannot be read (a damaged file).
    static std::optional<FuelEntry> decode(QByteArrayView record, qint64 position = 0);
};

// What the fill-up fields accept, for the screen and the file alike.
namespace fuel_text {

// Whole km, thousands dots allowed ("12.345"); nullopt for anything else or a negative figure.
std::optional<qint64> readKm(const QString& text);
// Litres with a decimal comma, or a point when there is no comma ("45,3", "45.30").
std::optional<double> readLitres(const QString& text);
QString litresText(double litres); // "45,3"
QString kmText(qint64 km);         // "12.345"
QString dateText(const QDate& date);
// "dd/mm/yyyy" as the program's date fields take it; an invalid date otherwise.
QDate readDate(const QString& text);

} // namespace fuel_text
