/*
 * Writes a sheet as a windows-1252 HTML table that a spreadsheet program opens as a worksheet. The
 * output is a fixed head naming the sheet, then a bold header row with column widths, then one row
 * per grid row with every cell escaped by cellBytes. write builds the text in a buffer and hands
 * it to the device whenever it grows past about a megabyte. save passes write, with the path, to
 * saveWholeFile.
 */
#include "vehicle_output/spreadsheet_file.h"

#include "records/cp1252.h"
#include "records/text_rules.h"

#include "records/whole_file_save.h"

namespace spreadsheet {
namespace {

// 1 MiB, checked only after each whole row, so a chunk can run past it by up to one row.
constexpr qsizetype kFlushBytes = 1 << 20;

// Everything before the header cells, one piece after the other with nothing between them.
QByteArray head(const QString& sheetName) {
    QByteArray out;
    out += "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\">";
    out += "<head>";
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">";
    out += "<!--[if gte mso 9]><xml>";
    out += "<x:ExcelWorkbook>";
    out += "<x:ExcelWorksheets>";
    out += "<x:ExcelWorksheet>";
    // The sheet name goes through cellBytes, so it is trimmed and escaped like any cell.
    out += "<x:Name>" + cellBytes(sheetName) + "</x:Name>";
    out += "<x:WorksheetOptions>";
    out += "<x:Selected/>";
    out += "<x:Panes>";
    out += "<x:Pane>";
    out += "<x:Number>1</x:Number>";
    out += "<x:ActiveRow>3</x:ActiveRow>";
    out += "</x:Pane>";
    out += "</x:Panes>";
    out += "<x:ProtectContents>False</x:ProtectContents>";
    out += "<x:ProtectObjects>False</x:ProtectObjects>";
    out += "<x:ProtectScenarios>False</x:ProtectScenarios>";
    out += "</x:WorksheetOptions>";
    out += "</x:ExcelWorksheet>";
    out += "</x:ExcelWorksheets>";
    out += "</x:ExcelWorkbook>";
    out += "</xml><![endif]-->";
    out += "</head>";
    out += "<body>";
    out += "<table x:str>";
    return out;
}

} // namespace

QByteArray cellBytes(const QString& text) {
    // The text is trimmed first, then each character is escaped or encoded on its own: "A&B <1>"
    // becomes "A&amp;B &lt;1&gt;".
    const QString t = text::trimmed(text);
    QByteArray out;
    out.reserve(t.size());
    for (QChar c : t) {
        switch (c.unicode()) {
        case u'&':
            out += "&amp;";
            break;
        case u'<':
            out += "&lt;";
            break;
        case u'>':
            out += "&gt;";
            break;
        case u'"':
            out += "&quot;";
            break;
        // The file is one line; a break kept inside a cell must not end it.
        case u'\r':
            out += "&#13;";
            break;
        case u'\n':
            out += "&#10;";
            break;
        default:
            out += cp1252::encodeChar(c);
        }
    }
    return out;
}

bool write(QIODevice& device, const Sheet& sheet, int rowCount, const CellSource& cell, QString& error) {
    QByteArray out = head(sheet.name);
    out += "<tr>";
    for (const Column& column : sheet.columns)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(column.width) + ">" +
               cellBytes(column.caption) + "</td>";
    out += "</tr>";

    // The buffer is emptied after every write, whether or not the write succeeded; the reason from
    // writeAll lands in error.
    const auto flush = [&device, &out, &error] {
        const bool ok = writeAll(device, out, error);
        out.clear();
        return ok;
    };
    const auto columns = static_cast<int>(sheet.columns.size());
    for (int row = 0; row < rowCount; ++row) {
        out += "<tr>";
        for (int column = 0; column < columns; ++column)
            out += "<td style=\"text-align: left;\">" + cellBytes(cell(row, column)) + "</td>";
        out += "</tr>";
        // Flushed only at row ends, so each chunk holds whole rows; the first failed write stops
        // the export at once.
        if (out.size() >= kFlushBytes && !flush())
            return false;
    }
    out += "</table>";
    out += "</body>";
    out += "</html>";
    // The closing tags and any rows still buffered go out in this final write, and its result is
    // what write returns.
    return flush();
}

// For callers that need no reason: the error text is dropped.
bool write(QIODevice& device, const Sheet& sheet, int rowCount, const CellSource& cell) {
    QString error;
    return write(device, sheet, rowCount, cell, error);
}

bool save(const QString& path, const Sheet& sheet, int rowCount, const CellSource& cell, QString* error) {
    // The writer is handed to saveWholeFile with the path, and error, when given, is passed on to
    // it.
    return saveWholeFile(
        path, [&](QIODevice& out, QString& why) { return write(out, sheet, rowCount, cell, why); }, error);
}

} // namespace spreadsheet
