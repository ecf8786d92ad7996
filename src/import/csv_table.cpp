/*
 * Turns the bytes of a CSV export into a header and numbered rows. read runs the steps in order:
 * decode yields text, detectSeparator looks at the first line only, and parse splits records. The
 * first record then becomes the header, and records with every field blank are dropped. readFile
 * wraps read with the size, column and row limits and reports each refusal in Italian through
 * `error`.
 */
#include "import/csv_table.h"

#include "records/cp1252.h"
#include "records/text_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>

namespace csv {

QString decode(QByteArrayView bytes, Encoding* found) {
    Encoding encoding = Encoding::Utf8;
    QString text;
    // A UTF-8 byte-order mark is cut off by hand, and the encoding stays Utf8.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding = Encoding::Utf16;
        QStringDecoder utf16(QStringConverter::Utf16, QStringConverter::Flag::Default);
        text = utf16(bytes); // the decoder reads the mark and drops it
    } else {
        // One stateless pass over all the bytes; any invalid sequence sets hasError, and then the
        // whole text is decoded again as Windows-1252, never a mix of the two.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8(bytes);
        // Windows-1252 accented letters are almost never valid UTF-8 sequences.
        if (utf8.hasError()) {
            encoding = Encoding::Windows1252;
            text = cp1252::decode(bytes);
        }
    }
    if (found)
        *found = encoding;
    return text;
}

QChar detectSeparator(const QString& text) {
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    // Only the first line counts: the scan stops at the first line break outside quotes, and
    // separators inside quotes are ignored.
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    // Tab needs a strict majority, and commas must outnumber semicolons, so ties fall to ';':
    // "a,b;c" counts one of each and gives ';'.
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    return commas > semicolons ? u',' : u';';
}

QList<QStringList> parse(const QString& text, QChar separator) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool fieldQuoted = false; // the current field began with a quote
    bool lineHasData = false;
    const auto endField = [&] {
        record.append(field);
        field.clear();
        fieldQuoted = false;
    };
    // A line break with no field text, separator or quote before it leaves no record, so empty
    // lines vanish; a line of only separators still counts, e.g. ";;" gives three empty fields.
    const auto endRecord = [&] {
        if (lineHasData) {
            endField();
            records.append(record);
        }
        record.clear();
        field.clear();
        fieldQuoted = false;
        lineHasData = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and a single quote closes the
            // quoted part; line breaks and separators are kept as text.
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        // A quote opens quoting only as the first character of a field; elsewhere it is kept as
        // text. Text after a closing quote is appended, so "ab"c reads as abc.
        if (c == u'"' && field.isEmpty() && !fieldQuoted) {
            quoted = fieldQuoted = lineHasData = true;
        } else if (c == separator) {
            lineHasData = true;
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break; a lone CR or LF also ends the record.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            lineHasData = true;
            field.append(c);
        }
    }
    endRecord();
    return records;
}

Table read(QByteArrayView bytes) {
    Table table;
    const QString text = decode(bytes, &table.encoding);
    table.separator = detectSeparator(text);
    QList<QStringList> records = parse(text, table.separator);
    if (records.isEmpty())
        return table;
    table.header = records.takeFirst();
    // sheetRow is the record's position plus 2: the header is 1 and the first record after it is
    // 2. Dropped blank records still use up a number, so the numbers can skip.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QStringList& fields = records[i];
        const bool blank = std::all_of(fields.begin(), fields.end(), [](const QString& f) { return text::isBlank(f); });
        if (!blank)
            table.rows.append({static_cast<int>(i) + 2, fields});
    }
    return table;
}

std::optional<Table> readFile(const QString& path, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<Table> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("Il file non esiste o non è un file."));
    // The size is checked before reading, so a huge file is refused without loading it; the
    // message gives the limit in MB, here 64.
    if (info.size() > kMaxFileBytes)
        return fail(QStringLiteral("Il file è troppo grande per essere importato (oltre %1 MB).")
                        .arg(kMaxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Il file non si può aprire."));
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes)
        return fail(QStringLiteral("Il file non si può leggere."));
    Table table = read(bytes);
    // Takes the widest line among the header and the rows, since a row may have more fields than
    // the header.
    qsizetype columns = table.header.size();
    for (const Row& row : table.rows)
        columns = std::max(columns, row.fields.size());
    // The Italian locale groups digits with dots, so 50000 shows as 50.000.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    if (columns > kMaxColumns)
        return fail(QStringLiteral("Il file ha %1 colonne: se ne possono importare al massimo %2.")
                        .arg(italian.toString(columns), italian.toString(kMaxColumns)));
    if (table.rows.size() > kMaxRows)
        return fail(QStringLiteral("Il file ha %1 righe: se ne possono importare al massimo %2 alla volta. "
                                   "Dividere il file in più parti.")
                        .arg(italian.toString(table.rows.size()), italian.toString(kMaxRows)));
    return table;
}

} // namespace csv
