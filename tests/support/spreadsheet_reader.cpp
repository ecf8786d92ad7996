/*
 * Converts a workbook to CSV by running LibreOffice headless, then parses the CSV with a small
 * parser for double-quoted cells. readWithOffice chains the two through a temporary folder that is
 * removed when it returns, after the CSV has been read into memory.
 */
#include "support/spreadsheet_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace spreadsheet_reader {

QString office() {
    // soffice is tried first; the first name found on the search path wins.
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString path = QStandardPaths::findExecutable(QLatin1String(name)); !path.isEmpty())
            return path;
    return {};
}

QString saveAsCsv(const QString& workbook, const QString& folder, char separator, QString* error) {
    // One profile for the whole test process: a fresh one costs LibreOffice seconds at every
    // start, and one shared between processes running side by side would be locked.
    static const QTemporaryDir profile;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The filter's first field is the separator's character code, so ',' gives 44.
    const QString filter = QStringLiteral("csv:Text - txt - csv (StarCalc):%1,34,76,1").arg(int(separator));
    // The profile is passed as a file URL, the form -env:UserInstallation takes.
    p.start(office(), {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                       folder, workbook});
    // Up to three minutes; on timeout the process is killed and no CSV is looked for.
    if (!p.waitForFinished(180000)) {
        p.kill();
        *error = QStringLiteral("LibreOffice did not finish");
        return {};
    }
    // The output is named after the workbook, so report.xlsx gives report.csv in folder; that file
    // existing is the only test of success, as the exit code is not read.
    const QString csv = QDir(folder).filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv"));
    if (!QFileInfo(csv).isFile()) {
        *error = QStringLiteral("no CSV written: ") + QString::fromLocal8Bit(p.readAll());
        return {};
    }
    return csv;
}

std::optional<QList<QStringList>> readWithOffice(const QString& path, QString* error) {
    QTemporaryDir out;
    // A failed conversion returns an empty path, so the QFile has no name and is turned away
    // before opening.
    QFile csv(saveAsCsv(path, out.path(), ',', error));
    if (csv.fileName().isEmpty() || !csv.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseCsv(QString::fromUtf8(csv.readAll()));
}

QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Reads one character at a time: inside quotes a doubled quote is one literal quote and a lone
    // quote closes the quoting; outside, a comma ends a cell and CR, LF or CRLF ends a row.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // So the quoted text "a""b" yields the cell a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CRLF is taken as one row end, so Windows line endings add no blank rows.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row.append(cell);
            cell.clear();
            rows.append(row);
            row.clear();
        } else {
            cell += c;
        }
    }
    // A last row with no newline after it is still kept, while text ending in a newline adds no
    // empty row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace spreadsheet_reader
