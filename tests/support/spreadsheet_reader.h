#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads an exported spreadsheet back through a real spreadsheet program: LibreOffice
// converts it to CSV, which is parsed into rows of cell texts.
namespace spreadsheet_reader {

// The LibreOffice program, or empty when it is not installed.
QString office();

// What a user does in LibreOffice: open the workbook and save it as CSV into `folder`
// (`separator` between cells, double quotes around text, UTF-8, cells as shown). Returns the
// CSV's path, or empty with `error` saying why.
QString saveAsCsv(const QString& workbook, const QString& folder, char separator, QString* error);

// nullopt when the conversion fails; `error` then says why.
std::optional<QList<QStringList>> readWithOffice(const QString& path, QString* error);

QList<QStringList> parseCsv(const QString& text);

} // namespace spreadsheet_reader
