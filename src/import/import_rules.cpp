/*
 * Turns spreadsheet rows into fixed-layout vehicle or cost records by passing each cell through
 * the rule of the field its column is mapped to. vehicles() and costs() describe the fields, and
 * mapByHeader matches file headers to them. check runs makeRecord over every row, and recheckRow
 * redoes one row while keeping the problem count consistent. makeRecord hands each mapped cell,
 * then each unmapped optional field with an empty value, to RowBuilder::take. take either writes
 * the normalised value into the record's value list or appends an Italian problem. storedValue
 * runs the same take on a single cell for the preview.
 */
#include "import/import_rules.h"

#include "costs/cost_record.h"
#include "costs/cost_rules.h"
#include "history/full_vin.h"
#include "records/cp1252.h"
#include "records/record_layout.h"
#include "records/text_rules.h"
#include "vehicles/plate_rules.h"
#include "vehicles/vehicle_record.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace import_rules {
namespace {

using V = TSchedaVeicolo;
using C = TSchedaCosto;

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

// Names and aliases are read as UTF-8 so accented headers such as "Modalità" keep their letters;
// by default a field is plain text and optional.
Field field(int f, const char* name, std::initializer_list<const char*> aliases = {}, Rule rule = Rule::Text,
            bool required = false) {
    Field out{f, QString::fromUtf8(name), {}, rule, required};
    for (const char* a : aliases)
        out.aliases.append(QString::fromUtf8(a));
    return out;
}

// A one-line field cannot hold the line breaks a quoted cell may carry.
QString oneLine(const QString& raw) {
    // Fast path: text with no break is only trimmed; otherwise each run of breaks and tabs becomes
    // one space, so "a\r\nb" gives "a b".
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; };
    if (std::none_of(raw.begin(), raw.end(), isBreak))
        return text::trimmed(raw);
    QString s = raw;
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    s.replace(breaks, QStringLiteral(" "));
    return text::trimmed(s);
}

std::optional<QChar> firstUnstorable(const QString& s) {
    // A result of '?' is treated as a character the archive cannot hold; a literal '?' is skipped
    // so its own result is not mistaken for one.
    for (QChar c : s)
        if (c != u'?' && cp1252::encodeChar(c) == '?')
            return c;
    return std::nullopt;
}

struct Date {
    int day = 0, month = 0, year = 0;
};

// The forms spreadsheet programs write a date in: d/m/yyyy (also with - or .) and yyyy-mm-dd.
std::optional<Date> readDate(const QString& s) {
    // The backreference \2 demands the same separator twice, so "1/2.2024" is refused; neither
    // form checks ranges, so "31/02/2024" reads as day 31, month 2 and callers test it with
    // isCalendarDate.
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = dmy.match(s); m.hasMatch())
        return Date{m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    // Only '-' separates the ISO form: "2024-3-5" reads as day 5, month 3. The dmy form cannot
    // take it, because its first group holds at most two digits.
    if (const auto m = iso.match(s); m.hasMatch())
        return Date{m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()};
    return std::nullopt;
}

QString twoDigits(int n) {
    // Pads to two digits: 5 gives "05".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// An amount as spreadsheet programs show it, made into the plain form the amount field reads
// ("1234,5"): a euro sign and blanks around are dropped; with both "." and "," the later one is
// the decimal separator and the other groups thousands; a lone "," is decimal, and so is a lone
// "." unless it groups thousands (1.234 is one thousand two hundred and thirty-four, as written
// in Italy). Grouping never follows a lone 0: "0.500" is a half. No sign: amounts are never negative.
std::optional<QString> plainAmount(const QString& raw) {
    QString s;
    for (QChar c : raw)
        if (c != u'€' && !c.isSpace())
            s.append(c);
    // Blanks are already gone, so "12,50 EUR" has become "12,50EUR" here and is chopped to
    // "12,50".
    if (s.endsWith(QStringLiteral("EUR"), Qt::CaseInsensitive))
        s.chop(3);
    // Only digits, points and commas with at least one digit pass, so a sign, letters or an empty
    // text are refused.
    static const QRegularExpression shape(QStringLiteral("^[0-9.,]*[0-9][0-9.,]*$"));
    if (!shape.match(s).hasMatch())
        return std::nullopt;
    const qsizetype lastComma = s.lastIndexOf(u','), lastPoint = s.lastIndexOf(u'.');
    QChar decimal = u',';
    QChar grouping = u'.';
    // Traces: "1.234,50" keeps ',' as decimal and gives "1234,50"; "1,234.5" swaps to '.' and
    // gives "1234,5"; "1.234" matches the grouping pattern and gives "1234"; "0.500" fails it (no
    // leading 0 allowed) and gives "0,500".
    if (lastPoint > lastComma) {
        static const QRegularExpression groupedByPoints(QStringLiteral("^[1-9]\\d{0,2}(\\.\\d{3})+$"));
        if (lastComma >= 0 || (s.count(u'.') == 1 && !groupedByPoints.match(s).hasMatch()))
            std::swap(decimal, grouping);
    }
    const QString integer = s.section(decimal, 0, 0);
    // Two decimal marks are refused; "1,234,567" lands here because a lone kind of mark is
    // decimal, so comma grouping only passes when a point decimal follows it.
    if (s.count(decimal) > 1)
        return std::nullopt;
    if (integer.contains(grouping)) {
        // Grouped thousands must start with 1 to 3 digits, no leading 0, and then take exact
        // groups of three: "1.2.3" and "12.34,5" are refused.
        static const QRegularExpression groups(QStringLiteral("^[1-9]\\d{0,2}([.,]\\d{3})+$"));
        if (!groups.match(integer).hasMatch())
            return std::nullopt;
    }
    if (s.section(decimal, 1).contains(grouping))
        return std::nullopt;
    QString plain = s;
    plain.remove(grouping);
    // The result always uses ',' as its decimal mark and carries no grouping.
    plain.replace(decimal, u',');
    return plain;
}

std::optional<QString> paidFlag(const QString& s) {
    static const QStringList yes{QStringLiteral("sì"), QStringLiteral("si"), QStringLiteral("s"),
                                 QStringLiteral("x"),  QStringLiteral("1"),  QStringLiteral("vero")};
    static const QStringList no{QString(), QStringLiteral("no"), QStringLiteral("n"), QStringLiteral("0"),
                                QStringLiteral("falso")};
    // Compared in lower case, so "SÌ", "X" and "Vero" are accepted; the empty text counts as No.
    const QString key = s.toLower();
    if (yes.contains(key))
        return C::paid();
    if (no.contains(key))
        return C::unpaid();
    return std::nullopt;
}

// Puts one field's value into `values`, or says why it cannot.
class RowBuilder {
public:
    RowBuilder(const RecordLayout& layout, const QString& year) : m_layout(layout), m_year(year) {}

    // Every failure appends one "Name: reason" problem and returns before writing, so a field gets
    // at most one problem and a refused field keeps the empty value already in `values`.
    void take(const Field& f, const QString& raw, QStringList& values, QStringList& problems) {
        const QString value = oneLine(raw);
        const auto problem = [&](const QString& what) { problems.append(f.name + QStringLiteral(": ") + what); };
        // An empty optional field stays empty, except that an amount becomes "0,00" and the paid
        // flag becomes unpaid.
        if (value.isEmpty()) {
            if (f.required)
                problem(QStringLiteral("valore obbligatorio mancante"));
            else if (f.rule == Rule::Amount)
                values[f.field] = QStringLiteral("0,00"); // as an emptied amount field
            else if (f.rule == Rule::Paid)
                values[f.field] = C::unpaid();
            return;
        }
        // Checked before any rule, so a plate or date holding such a character reports the
        // character rather than its form.
        if (const auto c = firstUnstorable(value)) {
            problem(QStringLiteral("il carattere %1 non si può salvare nell'archivio").arg(quoted(*c)));
            return;
        }
        QString stored = value;
        switch (f.rule) {
        case Rule::Text:
        case Rule::Chassis:
            break;
        case Rule::VehiclePlate:
            for (QChar c : value)
                if (plate::isRefused(c)) {
                    problem(QStringLiteral("il carattere %1 non è ammesso nella targa").arg(quoted(c)));
                    return;
                }
            stored = plate::normalised(value);
            break;
        case Rule::CostPlate:
            stored = plate::spelled(value);
            break;
        case Rule::Date:
        case Rule::PaymentDate: {
            const auto date = readDate(value);
            if (!date) {
                problem(QStringLiteral("%1 non è una data (gg/mm/aaaa)").arg(quoted(value)));
                return;
            }
            // The padded text is built before the calendar test so the message shows it:
            // "31-2-2024" gives "la data 31/02/2024 non esiste".
            stored = twoDigits(date->day) + u'/' + twoDigits(date->month) + u'/' +
                     QStringLiteral("%1").arg(date->year, 4, 10, QLatin1Char('0'));
            if (!cost_rules::isCalendarDate(date->day, date->month, date->year)) {
                problem(QStringLiteral("la data %1 non esiste").arg(stored));
                return;
            }
            // A payment date must fall in the open year; QString::toInt gives 0 for a year text
            // that is not a number, so then no date matches. It also fills the separate day, month
            // (the month-1 entry of months(), so 3 gives the third) and year fields.
            if (f.rule == Rule::PaymentDate) {
                if (date->year != m_year.toInt()) {
                    problem(QStringLiteral("la data %1 non è dell'anno %2").arg(stored, m_year));
                    return;
                }
                values[C::Giorno] = twoDigits(date->day);
                values[C::Mese] = cost_rules::months().at(date->month - 1);
                values[C::Anno] = m_year;
            }
            break;
        }
        case Rule::Amount: {
            const auto plain = plainAmount(value);
            if (!plain) {
                problem(QStringLiteral("l'importo %1 non si può leggere").arg(quoted(value)));
                return;
            }
            // A readable amount is then put through the amount field's own normalisation, so an
            // import stores what typing it would.
            stored = cost_rules::normaliseAmount(*plain, cost_rules::AmountForm::Leaving);
            break;
        }
        case Rule::Paid: {
            const auto flag = paidFlag(value);
            if (!flag) {
                problem(QStringLiteral("%1 non è Sì o No").arg(quoted(value)));
                return;
            }
            stored = *flag;
            break;
        }
        }
        // A chassis is measured against the full number's length rather than the card field's
        // capacity, so a longer number passes here; makeRecord then keeps the whole value aside.
        // Sizes count QChars: 41 characters into a 40-wide field gives "testo di 41 caratteri, il
        // campo ne contiene al massimo 40".
        const int capacity = f.rule == Rule::Chassis ? FullVins::kFullLength : m_layout.field(f.field).capacity;
        if (stored.size() > capacity) {
            problem(QStringLiteral("testo di %1 caratteri, il campo ne contiene al massimo %2")
                        .arg(stored.size())
                        .arg(capacity));
            return;
        }
        values[f.field] = stored;
    }

private:
    const RecordLayout& m_layout;
    QString m_year;
};

} // namespace

const Target& vehicles() {
    // Built once on first call; the order of this list gives the indexes that mappings and
    // storedValue use.
    static const Target t{
        &V::layout(),
        {
            field(V::Tipo, "Tipo veicolo", {}, Rule::Text, true),
            field(V::Destinazione, "Destinazione ed uso", {"Destinazione e uso"}),
            field(V::Marca, "Marca", {}, Rule::Text, true),
            field(V::Modello, "Modello", {}, Rule::Text, true),
            field(V::Targa, "Targa", {}, Rule::VehiclePlate, true),
            field(V::Anno, "Immatricolazione", {}),
            field(V::Colore, "Colore"),
            field(V::Telaio, "Telaio", {}, Rule::Chassis),
            field(V::Pneumatici, "Pneumatici"),
            field(V::Stato, "Stato veicolo"),
            field(V::Chilometri, "Km percorsi", {"Chilometri percorsi"}),
            field(V::Lettura, "Data lettura", {}, Rule::Date),
            field(V::Alimentazione, "Alimentazione"),
            field(V::Cilindrata, "Cilindrata"),
            field(V::KW, "kW"),
            field(V::Ambiente, "Compatibilità ambientale"),
            field(V::Posti, "Numero posti"),
            field(V::Portata, "Portata massima"),
            field(V::Compagnia, "Compagnia assicurativa"),
            field(V::TelAssicuratore, "Tel. assicuratore"),
            field(V::Polizza, "Importo polizza"),
            field(V::Incidenti, "Incidenti subiti"),
            field(V::Proprietario, "Proprietario"),
            field(V::Autista, "Autista"),
            field(V::TelAutista, "Tel. autista", {"Telefono autista"}),
            field(V::Meccanico, "Meccanico"),
            field(V::TelMeccanico, "Tel. meccanico", {"Telefono meccanico"}),
            field(V::ScadRevisione, "Scad. revisione", {"Scadenza revisione"}, Rule::Date),
            field(V::ScadTagliando, "Scad. tagliando", {"Scadenza tagliando"}, Rule::Date),
            field(V::ScadAssicurazione, "Scad. assicurazione", {"Scadenza assicurazione"}, Rule::Date),
            field(V::ScadBollo, "Scad. bollo", {"Scadenza bollo"}, Rule::Date),
            field(V::Note, "Note"),
        },
    };
    return t;
}

const Target& costs() {
    static const Target t{
        &C::layout(),
        {
            field(C::Data, "Data saldo", {"Data pagamento"}, Rule::PaymentDate, true),
            field(C::Luogo, "Luogo"),
            field(C::Veicolo, "Tipo veicolo"),
            field(C::Marca, "Marca", {}, Rule::Text, true),
            field(C::Modello, "Modello", {}, Rule::Text, true),
            field(C::Colore, "Colore"),
            field(C::Alimentazione, "Alimentazione"),
            field(C::Targa, "Targa", {}, Rule::CostPlate, true),
            field(C::Causale, "Causale pagamento", {"Causale"}, Rule::Text, true),
            field(C::Descrizione, "Descrizione costi", {"Descrizione"}),
            field(C::Modalita, "Modalità di pagamento", {"Modalità"}),
            field(C::Estremi, "Estremi ricevuta", {"Estremi scontrino, ricevuta o fattura"}),
            field(C::Importo, "Importo in euro", {"Importo"}, Rule::Amount),
            field(C::Pagatore, "Pagatore"),
            field(C::RecPagatore, "Tel. pagatore", {"Recapito pagatore"}),
            field(C::Beneficiario, "Beneficiario"),
            field(C::RecBeneficiario, "Tel. beneficiario", {"Recapito beneficiario"}),
            field(C::Conducente, "Conduttore o responsabile", {"Conduttore", "Conducente"}),
            field(C::Recapito, "Tel. conduttore", {"Recapito conduttore"}),
            field(C::Note, "Note"),
            field(C::Saldato, "Saldato", {}, Rule::Paid),
        },
    };
    return t;
}

QString headerKey(const QString& name) {
    QString key;
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // mark is neither letter nor number, so "Modalità" and "MODALITA'" both give "modalita".
    for (QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    return key;
}

QDate calendarDate(const QString& text) {
    const auto date = readDate(text::trimmed(text));
    // Gives an invalid QDate for text in neither form and for a day the calendar lacks, such as
    // 30/02.
    if (!date || !cost_rules::isCalendarDate(date->day, date->month, date->year))
        return {};
    return QDate(date->year, date->month, date->day);
}

QList<int> mapByHeader(const Target& target, const QStringList& header) {
    QHash<QString, int> byKey;
    for (int i = 0; i < static_cast<int>(target.fields.size()); ++i) {
        const Field& f = target.fields[static_cast<std::size_t>(i)];
        // Each field is found by the layout's own field name, its aliases and its display name;
        // when two fields share a key, the later field in the list wins.
        byKey.insert(headerKey(QString::fromLatin1(target.layout->field(f.field).name)), i);
        for (const QString& alias : f.aliases)
            byKey.insert(headerKey(alias), i);
        byKey.insert(headerKey(f.name), i);
    }
    QList<int> mapping;
    QList<int> taken;
    for (const QString& name : header) {
        int index = byKey.value(headerKey(name), kNotImported);
        // A second column of the same name stays out rather than fight over the field.
        if (index != kNotImported && taken.contains(index))
            index = kNotImported;
        if (index != kNotImported)
            taken.append(index);
        mapping.append(index);
    }
    return mapping;
}

Outcome makeRecord(const Target& target, const QList<int>& mapping, const QStringList& fields, const QString& year) {
    // One empty value per layout field, including fields no Field describes; take fills in only
    // those it handles.
    QStringList values(target.layout->fieldCount());
    Outcome out;
    RowBuilder builder(*target.layout, year);
    // Marks fields some column is mapped to, even when the cell is empty or refused, so they are
    // not filled a second time below.
    std::vector<bool> seen(target.fields.size(), false);
    for (qsizetype column = 0; column < mapping.size(); ++column) {
        const int index = mapping[column];
        if (index == kNotImported)
            continue;
        seen[static_cast<std::size_t>(index)] = true;
        // value() yields an empty string when the row is shorter than the mapping, so a missing
        // cell behaves as an empty one.
        builder.take(target.fields[static_cast<std::size_t>(index)], fields.value(column), values, out.problems);
    }
    // Fields no column fills start as a new record on the screen does.
    for (std::size_t i = 0; i < target.fields.size(); ++i)
        if (!seen[i] && !target.fields[i].required)
            builder.take(target.fields[i], QString(), values, out.problems);
    if (!out.problems.isEmpty())
        return out;
    // Encoded only for a row without problems, so a row with problems leaves `record` empty.
    out.record = target.layout->encode(values);
    for (const Field& f : target.fields)
        if (f.rule == Rule::Chassis && values[f.field].size() > target.layout->field(f.field).capacity)
            out.fullChassis = values[f.field];
    return out;
}

Check check(const Target& target, const csv::Table& table, const QList<int>& mapping, const QString& year) {
    Check result;
    if (table.header.isEmpty())
        result.general.append(QStringLiteral("Il file è vuoto."));
    else if (table.rows.isEmpty())
        result.general.append(QStringLiteral("Il file non contiene righe da importare."));
    // mapByHeader never maps a field twice, but a mapping passed in otherwise can; a required
    // field without a column is reported only when there is a header, so an empty file gets a
    // single message.
    for (std::size_t i = 0; i < target.fields.size(); ++i) {
        const Field& f = target.fields[i];
        const auto columns = static_cast<int>(mapping.count(static_cast<int>(i)));
        if (columns > 1)
            result.general.append(QStringLiteral("Il campo %1 è scelto per %2 colonne.").arg(f.name).arg(columns));
        else if (columns == 0 && f.required && !table.header.isEmpty())
            result.general.append(QStringLiteral("Nessuna colonna per il campo obbligatorio %1.").arg(f.name));
    }
    result.rowProblems.reserve(table.rows.size());
    result.records.reserve(table.rows.size());
    // Rows are made even when general problems exist, so rowProblems, records and fullChassis each
    // hold one entry per table row, in order.
    for (const csv::Row& row : table.rows) {
        Outcome outcome = makeRecord(target, mapping, row.fields, year);
        if (!outcome.problems.isEmpty())
            ++result.rowsWithProblems;
        result.rowProblems.append(std::move(outcome.problems));
        result.records.append(std::move(outcome.record));
        result.fullChassis.append(outcome.fullChassis);
    }
    return result;
}

void recheckRow(Check& check, int row, const Target& target, const csv::Table& table, const QList<int>& mapping,
                const QString& year) {
    Outcome outcome = makeRecord(target, mapping, table.rows[row].fields, year);
    // Adds the new state and removes the old: a row that had problems and now has none lowers the
    // count by 1. Expects `check` to come from check() on the same table and mapping; `general` is
    // not redone.
    check.rowsWithProblems += (outcome.problems.isEmpty() ? 0 : 1) - (check.rowProblems[row].isEmpty() ? 0 : 1);
    check.rowProblems[row] = std::move(outcome.problems);
    check.records[row] = std::move(outcome.record);
    check.fullChassis[row] = outcome.fullChassis;
}

std::optional<QString> storedValue(const Target& target, int fieldIndex, const QString& raw, const QString& year) {
    const Field& f = target.fields[static_cast<std::size_t>(fieldIndex)];
    // A throwaway value list: only the field's own value is returned, so a payment date gives its
    // date text and not the day, month and year it also fills.
    QStringList values(target.layout->fieldCount());
    QStringList problems;
    RowBuilder(*target.layout, year).take(f, raw, values, problems);
    // A required field left empty also gives nullopt, while an empty amount gives "0,00".
    if (!problems.isEmpty())
        return std::nullopt;
    return values[f.field];
}

QStringList notImported(const QStringList& header, const QList<int>& mapping) {
    QStringList names;
    for (qsizetype i = 0; i < header.size(); ++i)
        if (mapping.value(i, kNotImported) == kNotImported)
            names.append(header[i].simplified().isEmpty() ? QStringLiteral("colonna %1").arg(i + 1)
                                                          : header[i].simplified());
    return names;
}

} // namespace import_rules
