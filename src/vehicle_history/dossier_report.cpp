/*
 * Lays out the vehicle dossier as a report, starting from the card printout and appending one band
 * after another. Builder wraps the Report being built, and each of its calls appends a band in
 * call order: a blue heading, a subheading, a table row, a wrapped paragraph or a full-page
 * attachment. design fills the card part and then calls the section writers in print order:
 * deadlines, maintenance, costs, cost per km and consumption, the attachment list, and finally the
 * attachment pages. Every table row is laid out in millimetres across the 190 mm of usable width.
 */
#include "vehicle_history/dossier_report.h"

#include "app/formats.h"
#include "maintenance/maintenance_texts.h"
#include "vehicle_output/vehicle_card_report.h"

#include <QLocale>

namespace dossier_report {

namespace {

using F = TSchedaVeicolo;
using namespace report;

const QColor kRoyalBlue(0x41, 0x69, 0xE1);
const QColor kPaleBlue(0xE0, 0xE9, 0xF1);
// Every table's cell widths add up to this width, for example 60 + 40 + 90 for the deadlines.
constexpr double kWidth = 190; // inside the margins of an A4 portrait page
constexpr double kHeight = 277;
// Height of every table row. The pale-blue frame of a strong row is drawn at the same height.
constexpr double kRow = 5;

// One table cell. Cells are placed left to right, and each starts where the previous one's width
// ended.
struct Cell {
    QString text;
    double width;
    Qt::Alignment align = Qt::AlignLeft;
};

// Padding is one unit left and right and none above and below, so text sits close to the row
// edges. Callers widen padX where a caption sits on a coloured frame.
Memo memo(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align, bool wrap = false) {
    Memo m;
    m.rect = rect;
    m.text = text;
    m.font = font;
    m.align = align;
    m.wordWrap = wrap;
    m.padX = 1;
    m.padY = 0;
    return m;
}

QFont plainFont() {
    return QFont(QStringLiteral("Arial"), 8);
}

QFont boldFont() {
    return QFont(QStringLiteral("Arial"), 8, QFont::Bold);
}

QString euro(const Money& m) {
    return QStringLiteral("€ ") + m.readable();
}

QString dateText(const QDate& d) {
    return d.isValid() ? formats::date(d) : QString();
}

// The report is held by reference and must outlive the Builder. Nothing is buffered, so each call
// is final once made.
class Builder {
public:
    explicit Builder(Report& report) : m_report(report) {}

    void heading(const QString& text) {
        // The band is 12 high, and the blue strip with its white title is drawn 3 below its top,
        // which leaves a gap above the heading.
        Band band{QStringLiteral("Titolo"), BandKind::Data, 12, false, {}};
        band.objects.append(Frame{{}, QRectF(0, 3, kWidth, 7), kRoyalBlue, {}});
        Memo m = memo(QRectF(0, 3, kWidth, 7), text, QFont(QStringLiteral("Arial"), 10, QFont::Bold),
                      Qt::AlignLeft | Qt::AlignVCenter);
        m.color = Qt::white;
        m.padX = 2;
        band.objects.append(m);
        m_report.bands.append(band);
    }

    void subheading(const QString& text) {
        Band band{QStringLiteral("Sottotitolo"), BandKind::Data, 8, false, {}};
        Memo m = memo(QRectF(0, 2, kWidth, 6), text, QFont(QStringLiteral("Arial"), 9, QFont::Bold),
                      Qt::AlignLeft | Qt::AlignVCenter);
        m.color = QColor(0x10, 0x2A, 0x60);
        band.objects.append(m);
        m_report.bands.append(band);
    }

    // One line of a table: cells left to right; a header or a total line is bold on pale blue.
    void row(const QList<Cell>& cells, bool strong = false) {
        Band band{QStringLiteral("Riga"), BandKind::Data, kRow, false, {}};
        if (strong)
            band.objects.append(Frame{{}, QRectF(0, 0, kWidth, kRow), kPaleBlue, {}});
        double x = 0;
        for (const Cell& c : cells) {
            band.objects.append(memo(QRectF(x, 0, c.width, kRow), c.text, strong ? boldFont() : plainFont(),
                                     c.align | Qt::AlignVCenter));
            x += c.width;
        }
        m_report.bands.append(band);
    }

    // Running text; long text goes on over the page.
    void paragraph(const QString& text) {
        // The height is estimated from about 110 characters per line plus one line per newline. A
        // 250-character text with one newline counts 1 + 2 + 1 = 4 lines, so the band is 4.2 × 4 +
        // 1.5 = 18.3 high.
        const int lines = 1 + int(text.size() / 110) + int(text.count(u'\n'));
        Band band{QStringLiteral("Testo"), BandKind::Data, 4.2 * lines + 1.5, true, {}};
        band.objects.append(memo(QRectF(0, 0.5, kWidth, 4.2 * lines + 1), text, plainFont(), Qt::AlignLeft, true));
        m_report.bands.append(band);
    }

    // A whole page: a caption over a picture, or over a few lines when there is no picture.
    void page(const QString& caption, const QImage& image, const QString& text = {}) {
        // The band is as tall as the usable page, so each attachment page fills a printed page of
        // its own.
        Band band{QStringLiteral("Allegato"), BandKind::Data, kHeight, false, {}};
        band.objects.append(Frame{{}, QRectF(0, 0, kWidth, 7), kRoyalBlue, {}});
        Memo m = memo(QRectF(0, 0, kWidth, 7), caption, boldFont(), Qt::AlignLeft | Qt::AlignVCenter);
        m.color = Qt::white;
        m.padX = 2;
        band.objects.append(m);
        // When there is no image, text is shown instead. attachmentPages uses it to say why a
        // document was left out.
        if (!image.isNull()) {
            Picture p;
            p.rect = QRectF(0, 9, kWidth, kHeight - 9);
            p.image = image;
            band.objects.append(p);
        } else {
            band.objects.append(
                memo(QRectF(0, 12, kWidth, 40), text, QFont(QStringLiteral("Arial"), 11), Qt::AlignLeft, true));
        }
        m_report.bands.append(band);
    }

private:
    Report& m_report;
};

// The result is empty for a missing or unreadable date. Otherwise it counts whole days from today:
// a deadline 3 days ahead gives "tra 3 giorni", 1 day past gives "scaduta da 1 giorno", and the
// same day gives "scade oggi".
QString deadlineState(const QDate& due, const QDate& today) {
    if (!due.isValid())
        return QString();
    const qint64 days = today.daysTo(due);
    if (days < 0)
        return days == -1 ? QStringLiteral("scaduta da 1 giorno") : QStringLiteral("scaduta da %1 giorni").arg(-days);
    if (days == 0)
        return QStringLiteral("scade oggi");
    return days == 1 ? QStringLiteral("tra 1 giorno") : QStringLiteral("tra %1 giorni").arg(days);
}

void deadlines(Builder& b, const dossier_contents::Contents& c) {
    b.heading(QStringLiteral("SCADENZE"));
    b.row({{QStringLiteral("Scadenza"), 60}, {QStringLiteral("Data"), 40}, {QStringLiteral("Situazione"), 90}}, true);
    // The four deadlines are printed in this fixed order. The stored text is shown as it is, and
    // only its parsed date drives the Situazione column.
    const std::pair<const char*, F::Field> rows[] = {{"Revisione", F::ScadRevisione},
                                                     {"Tagliando", F::ScadTagliando},
                                                     {"Assicurazione", F::ScadAssicurazione},
                                                     {"Bollo", F::ScadBollo}};
    for (const auto& [name, field] : rows) {
        const QString stored = c.card[field];
        b.row({{QString::fromLatin1(name), 60},
               {stored.isEmpty() ? QStringLiteral("non indicata") : stored, 40},
               {deadlineState(formats::parseDate(stored), c.today), 90}});
    }
}

void maintenance(Builder& b, const dossier_contents::Contents& c) {
    b.heading(QStringLiteral("PIANO DI MANUTENZIONE"));
    PlanModel plan;
    plan.setRows(c.plan);
    // One width per plan column, indexed by column number. The array must have at least
    // PlanModel::ColumnCount entries.
    const double planWidths[] = {55, 45, 35, 25, 30};
    QList<Cell> header;
    // Headers and cell texts come from the same models the screens use, so the printout words the
    // plan and the history as they do.
    for (int col = 0; col < PlanModel::ColumnCount; ++col)
        header.append({plan.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), planWidths[col]});
    b.row(header, true);
    for (int r = 0; r < plan.rowCount(); ++r) {
        QList<Cell> cells;
        for (int col = 0; col < PlanModel::ColumnCount; ++col)
            cells.append({plan.text(r, col), planWidths[col]});
        b.row(cells);
    }

    b.subheading(QStringLiteral("Interventi eseguiti"));
    if (c.services.isEmpty()) {
        b.paragraph(QStringLiteral("Nessun intervento registrato."));
        return;
    }
    ServiceHistoryModel history;
    history.setRows(c.services);
    // Likewise one width per history column. Km and amount are right-aligned, and the rows reuse
    // the header's alignment.
    const double widths[] = {22, 55, 22, 25, 66};
    header.clear();
    for (int col = 0; col < ServiceHistoryModel::ColumnCount; ++col)
        header.append(
            {history.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), widths[col],
             col == ServiceHistoryModel::Km || col == ServiceHistoryModel::Amount ? Qt::AlignRight : Qt::AlignLeft});
    b.row(header, true);
    for (int r = 0; r < history.rowCount(); ++r) {
        QList<Cell> cells;
        for (int col = 0; col < ServiceHistoryModel::ColumnCount; ++col)
            cells.append({history.text(r, col), widths[col], header[col].align});
        b.row(cells);
    }
}

// Shared by the header and every entry row so that their columns line up. They add up to 190.
const double kEntryWidths[] = {20, 38, 62, 38, 10, 22};

void entryHeader(Builder& b) {
    b.row({{QStringLiteral("Data"), kEntryWidths[0]},
           {QStringLiteral("Causale"), kEntryWidths[1]},
           {QStringLiteral("Descrizione"), kEntryWidths[2]},
           {QStringLiteral("Beneficiario"), kEntryWidths[3]},
           {QStringLiteral("Sald."), kEntryWidths[4]},
           {QStringLiteral("Importo"), kEntryWidths[5], Qt::AlignRight}},
          true);
}

void entryRow(Builder& b, const vehicle_costs::Entry& e, const QString& amount) {
    b.row({{e.dateText, kEntryWidths[0]},
           {e.reason, kEntryWidths[1]},
           {e.description, kEntryWidths[2]},
           {e.payee, kEntryWidths[3]},
           {e.paid ? QStringLiteral("Sì") : QStringLiteral("No"), kEntryWidths[4]},
           {amount, kEntryWidths[5], Qt::AlignRight}});
}

QString entriesWord(int n) {
    return n == 1 ? QStringLiteral("1 voce") : QStringLiteral("%1 voci").arg(n);
}

// Entries with no reason are grouped under "(senza causale)". Counts read "1 voce" or "N voci".
void reasonRows(Builder& b, const std::vector<vehicle_costs::ReasonTotal>& reasons) {
    for (const vehicle_costs::ReasonTotal& r : reasons)
        b.row({{r.reason.isEmpty() ? QStringLiteral("(senza causale)") : r.reason, 100},
               {entriesWord(r.count), 50, Qt::AlignRight},
               {euro(r.total), 40, Qt::AlignRight}});
}

void costs(Builder& b, const dossier_contents::Contents& c) {
    const vehicle_costs::Costs& costs = c.costs;
    b.heading(QStringLiteral("COSTI DELLA TARGA %1").arg(c.card[F::Targa]));
    // The summary below is still printed when there are no entries, with no year rows and the
    // totals as stored.
    if (costs.entries.empty())
        b.paragraph(QStringLiteral("Nessun costo registrato per questa targa."));
    // Entries are taken in one pass. They must be grouped by year in the same order as
    // costs.years, because each year's loop stops at the first entry of another year and never
    // looks back.
    std::size_t next = 0;
    for (const vehicle_costs::YearTotal& year : costs.years) {
        b.subheading(QStringLiteral("Anno %1 (%2)").arg(year.year).arg(entriesWord(year.count)));
        entryHeader(b);
        for (; next < costs.entries.size() && costs.entries[next].year == year.year; ++next)
            entryRow(b, costs.entries[next], euro(costs.entries[next].amount));
        // A single cell spanning the full width titles the year's breakdown by reason.
        b.row({{QStringLiteral("Per causale, anno %1").arg(year.year), 190}}, true);
        reasonRows(b, year.reasons);
        b.row({{QStringLiteral("Totale %1").arg(year.year), 150}, {euro(year.total), 40, Qt::AlignRight}}, true);
    }

    b.subheading(QStringLiteral("Riepilogo di tutti gli anni"));
    b.row({{QStringLiteral("Anno"), 100},
           {QStringLiteral("Voci"), 50, Qt::AlignRight},
           {QStringLiteral("Totale"), 40, Qt::AlignRight}},
          true);
    for (const vehicle_costs::YearTotal& year : costs.years)
        b.row({{QString::number(year.year), 100},
               {entriesWord(year.count), 50, Qt::AlignRight},
               {euro(year.total), 40, Qt::AlignRight}});
    b.row({{QStringLiteral("Causale"), 100},
           {QStringLiteral("Voci"), 50, Qt::AlignRight},
           {QStringLiteral("Totale"), 40, Qt::AlignRight}},
          true);
    reasonRows(b, costs.reasons);
    b.row({{QStringLiteral("Costo totale"), 150}, {euro(costs.total), 40, Qt::AlignRight}}, true);
    b.row({{QStringLiteral("Quest'anno (%1)").arg(costs.currentYear), 150}, {euro(costs.thisYear), 40, Qt::AlignRight}},
          true);

    // Voided and unreadable entries show the amount as written, not a Money value, since neither
    // counts toward the totals.
    if (!costs.voided.empty()) {
        b.subheading(QStringLiteral("Voci annullate (escluse dai totali)"));
        entryHeader(b);
        for (const vehicle_costs::Entry& e : costs.voided)
            entryRow(b, e, e.amountText);
    }
    if (!costs.unreadable.empty()) {
        b.subheading(QStringLiteral("Voci con un importo illeggibile (escluse dai totali)"));
        entryHeader(b);
        for (const vehicle_costs::Entry& e : costs.unreadable)
            entryRow(b, e, e.amountText);
    }
}

QString kmText(qint64 km) {
    return maintenance_texts::km(km);
}

void running(Builder& b, const dossier_contents::Contents& c) {
    b.heading(QStringLiteral("COSTO AL KM E CONSUMI"));
    // Either figure missing gives a row explaining what readings are needed, in place of a number.
    if (c.perKm) {
        const vehicle_costs::PerKm& k = *c.perKm;
        b.row({{QStringLiteral("Costo al km"), 60},
               {vehicle_costs::perKmText(k.perKm), 40},
               {QStringLiteral("%1 dal %2 al %3 su %4")
                    .arg(euro(k.costs), dateText(k.from), dateText(k.to), kmText(k.km)),
                90}});
    } else {
        b.row({{QStringLiteral("Costo al km"), 60},
               {QStringLiteral("non calcolabile: servono due letture del contachilometri a distanza di km"), 130}});
    }
    if (c.consumption) {
        const vehicle_costs::Consumption& f = *c.consumption;
        // Litres and l/100 km use one decimal with a decimal comma, for example 6.84 gives "6,8".
        const QLocale italian(QLocale::Italian);
        b.row({{QStringLiteral("Consumo medio"), 60},
               {QStringLiteral("%1 l/100 km").arg(italian.toString(f.litresPer100Km, 'f', 1)), 40},
               {QStringLiteral("%1 litri su %2 (%3 rifornimenti)")
                    .arg(italian.toString(f.litres, 'f', 1), kmText(f.km))
                    .arg(f.fillUps),
                90}});
    } else {
        b.row({{QStringLiteral("Consumo medio"), 60},
               {QStringLiteral("non calcolabile: servono due pieni a distanza di km"), 130}});
    }
}

// Numbering starts at 1, so the first attachment is "Allegato 1: name".
QString attachmentCaption(int index, const dossier_contents::Attachment& a) {
    return QStringLiteral("Allegato %1: %2").arg(index + 1).arg(a.name);
}

void attachmentList(Builder& b, const dossier_contents::Contents& c) {
    b.heading(QStringLiteral("DOCUMENTI ALLEGATI"));
    if (c.attachments.isEmpty()) {
        b.paragraph(QStringLiteral("Nessun documento allegato alla scheda."));
        return;
    }
    b.row({{QStringLiteral("N."), 10},
           {QStringLiteral("File"), 60},
           {QStringLiteral("Descrizione"), 60},
           {QStringLiteral("Nel fascicolo"), 60}},
          true);
    for (qsizetype i = 0; i < c.attachments.size(); ++i) {
        const dossier_contents::Attachment& a = c.attachments[i];
        QString state;
        // A problem takes precedence over any page count. Otherwise fewer pages than the document
        // has gives "prime 5 pagine di 12", and a complete one gives "1 pagina" or "N pagine".
        if (!a.pages.problem.isEmpty())
            state = QStringLiteral("non incluso: ") + a.pages.problem;
        else if (a.pages.pages.size() < a.pages.totalPages)
            state = QStringLiteral("prime %1 pagine di %2").arg(a.pages.pages.size()).arg(a.pages.totalPages);
        else
            state = a.pages.pages.size() == 1 ? QStringLiteral("1 pagina")
                                              : QStringLiteral("%1 pagine").arg(a.pages.pages.size());
        b.row({{QString::number(i + 1), 10}, {a.name, 60}, {a.description, 60}, {state, 60}});
    }
}

void attachmentPages(Builder& b, const dossier_contents::Contents& c) {
    for (qsizetype i = 0; i < c.attachments.size(); ++i) {
        const dossier_contents::Attachment& a = c.attachments[i];
        const QString caption = attachmentCaption(int(i), a);
        // An attachment that could not be included still gets one page, carrying the reason and
        // its description.
        if (!a.pages.problem.isEmpty()) {
            b.page(caption, {},
                   QStringLiteral("Il documento non è stato incluso nel fascicolo: %1.\n\nDescrizione: %2")
                       .arg(a.pages.problem, a.description));
            continue;
        }
        const qsizetype n = a.pages.pages.size();
        // A single page keeps the bare caption. Multi-page documents number each page, for example
        // "Allegato 2: x.pdf - pagina 1 di 3".
        for (qsizetype p = 0; p < n; ++p)
            b.page(n == 1 ? caption : QStringLiteral("%1 - pagina %2 di %3").arg(caption).arg(p + 1).arg(n),
                   a.pages.pages[p]);
    }
}

} // namespace

report::Report design(const dossier_contents::Contents& c) {
    Report r = vehicle_card_report::design();
    r.name = QStringLiteral("Fascicolo veicolo");
    r.title = QStringLiteral("Fascicolo veicolo %1").arg(c.card[F::Targa]);
    // Only the data fields go to the card layout. The chassis number is replaced by the full one
    // from the contents where one is kept.
    QStringList fields = c.card.values.mid(0, F::kDataFieldCount);
    fields[F::Telaio] = c.chassis;
    vehicle_card_report::fill(r, c.photo, fields);
    // The card layout's title memo is renamed when present. If the layout has no "txtNome", the
    // card's own title stays.
    if (Memo* title = r.memo(QStringLiteral("txtNome")))
        title->text = QStringLiteral("FASCICOLO VEICOLO - SCHEDA");

    Builder b(r);
    b.heading(
        QStringLiteral("FASCICOLO DEL VEICOLO %1 - %2 %3").arg(c.card[F::Targa], c.card[F::Marca], c.card[F::Modello]));
    // The life state, when present, follows the sentence after a space, for example "... fatto il
    // <date>. Venduto il ...".
    b.paragraph(QStringLiteral("Scheda n. %1, fascicolo fatto il %2.").arg(c.cardId).arg(formats::date(c.today)) +
                (c.lifeState.isEmpty() ? QString() : u' ' + c.lifeState));
    // Each store that could not be read is announced before the sections, so a partial dossier is
    // marked as such on its first page.
    for (const QString& problem : c.problems)
        b.paragraph(QStringLiteral("Attenzione: ") + problem);
    deadlines(b, c);
    maintenance(b, c);
    costs(b, c);
    running(b, c);
    attachmentList(b, c);
    attachmentPages(b, c);
    return r;
}

} // namespace dossier_report
