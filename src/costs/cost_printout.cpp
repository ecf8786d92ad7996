/*
 * Prints one cost entry as a card drawn straight on the printer with QPainter. print asks whether
 * to print and how many copies, and lets the user choose a printer. It then fixes the resolution
 * at 1200 dpi and draws the same card once per copy, each as a separate document stamped with a
 * single time taken before the first. lines turns the entry into label and value pairs, and
 * drawDocument lays them out in units measured from the title font.
 */
#include "costs/cost_printout.h"

#include "reports/print_copies.h"

#include "app/app_context.h"
#include "app/formats.h"
#include "records/text_rules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace cost_printout {

namespace {

// Set after the print dialog, so every pixel figure here, kBottomGap included, is at 1200 dpi.
constexpr int kResolution = 1200;
// At kResolution, 200 pixels are one sixth of an inch.
constexpr int kBottomGap = 200; // printer pixels kept free above the page's bottom edge

QFont courier(int points, bool bold, bool underline) {
    QFont font(QStringLiteral("Courier New"), points, bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    return font;
}

} // namespace

QList<Line> lines(const TSchedaCosto& entry) {
    using C = TSchedaCosto;
    // Every value is trimmed before it is joined with its neighbours.
    const auto v = [&entry](C::Field f) { return text::trimmed(entry[f]); };
    const QString tel = QStringLiteral("  Tel. ");
    return {
        {QStringLiteral("Data saldo:"), v(C::Giorno) + u' ' + v(C::Mese) + u' ' + v(C::Anno)},
        {QStringLiteral("Luogo pagamento:"), v(C::Luogo)},
        {QStringLiteral("Veicolo:"), v(C::Veicolo) + u' ' + v(C::Marca) + u' ' + v(C::Modello)},
        {QStringLiteral("Targa:"), v(C::Targa)},
        {QStringLiteral("Causale pagamento:"), v(C::Causale)},
        {QStringLiteral("Descrizione costi:"), v(C::Descrizione)},
        {QStringLiteral("Modalità di pagamento:"), v(C::Modalita)},
        {QStringLiteral("Estremi ricevuta:"), v(C::Estremi)},
        {QStringLiteral("Importo pagato:"), QStringLiteral("€ ") + v(C::Importo)},
        {QStringLiteral("Pagatore:"), v(C::Pagatore) + tel + v(C::RecPagatore)},
        {QStringLiteral("Beneficiario:"), v(C::Beneficiario) + tel + v(C::RecBeneficiario)},
        {QStringLiteral("Conduttore o responsabile:"), v(C::Conducente) + tel + v(C::Recapito)},
        {QStringLiteral("Pagamento saldato:"),
         v(C::Saldato) == C::paid() ? QStringLiteral("Sì") : QStringLiteral("No")},
        {QStringLiteral("Note:"), v(C::Note)},
    };
}

int copiesFromAnswer(const QString& answer) {
    return copiesTyped(answer);
}

bool drawDocument(QPrinter& printer, const QList<Line>& lines, const QDateTime& printedAt) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setPen(Qt::black);
    QFont font = courier(14, true, true);
    painter.setFont(font);

    // The title font's height gives the margin and indent unit (X) and the line unit (Y).
    const auto heightOf = [&](const QString& text) {
        return qRound(QFontMetricsF(font, &printer).boundingRect(QRectF(), Qt::TextSingleLine, text).height());
    };
    const int x = heightOf(QStringLiteral("X"));
    const int lineUnit = heightOf(QStringLiteral("Y"));
    const int right = printer.width() - x;
    const int bottom = printer.height() - kBottomGap;
    const auto area = [&](int left, int top) { return QRect(QPoint(left, top), QPoint(right, bottom)); };

    int y = lineUnit;
    painter.drawText(area(x, y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("SCHEDA COSTI SOSTENUTI"));
    // The title is followed by one blank line unit before the first label.
    y += 2 * lineUnit;

    const QFont label = courier(12, false, false);
    const QFont value = courier(12, true, false);
    for (const Line& line : lines) {
        painter.setFont(label);
        painter.drawText(area(x, y), Qt::AlignLeft | Qt::AlignTop, line.label);
        painter.setFont(value);
        // Values start 15 X units from the page edge, 14 beyond where the labels start.
        painter.drawText(area(15 * x, y), Qt::AlignLeft | Qt::AlignTop, line.value);
        // Each line takes two line units: one for the text and one left blank.
        y += 2 * lineUnit;
    }

    painter.setFont(courier(12, true, true));
    painter.drawText(area(x, y), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Stampa eseguita in data ") + formats::date(printedAt.date()) +
                         QStringLiteral(" alle ore ") + printedAt.time().toString(QStringLiteral("HH:mm:ss")));
    // End's result is returned as well, so a document that fails while finishing also reports
    // false.
    return painter.end();
}

void print(AppContext& ctx, QWidget* costScreen, const TSchedaCosto& entry, const QString& voidedNote) {
    // Declining the question or cancelling the copies prompt leaves without opening the print
    // dialog.
    if (!ctx.dialogs->question(costScreen, QStringLiteral("Si vuole stampare la presente scheda?")))
        return;
    const std::optional<QString> answer = ctx.dialogs->input(costScreen, QStringLiteral("Numero copie da stampare"),
                                                             QStringLiteral("Copie:"), QStringLiteral("1"));
    if (!answer)
        return;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Scheda costi sostenuti"));
    // Set before the dialog so it shows the typed count; the count is read back afterwards, as the
    // user may change it there.
    printer.setCopyCount(cost_printout::copiesFromAnswer(*answer));
    if (!ctx.printing->choosePrinter(printer, costScreen))
        return;
    printer.setResolution(kResolution);
    // For example, the answer "3" changed to 2 in the dialog gives two separate documents, each
    // printed once.
    const int copies = printer.copyCount();
    // Every copy is a document of its own; the printer must not multiply them again.
    printer.setCopyCount(1);

    QList<Line> card = lines(entry);
    // Only a voided entry gets this fifteenth line; an empty note adds nothing.
    if (!voidedNote.isEmpty())
        card.append({QStringLiteral("Scheda annullata:"), voidedNote});
    // Taken once, so every copy shows the same print time.
    const QDateTime now = ctx.clock->now();
    for (int i = 0; i < copies; ++i) {
        // The first copy uses the document begun by the dialog; each later one starts a new
        // document.
        if (i > 0)
            ctx.printing->nextDocument(printer);
        if (!drawDocument(printer, card, now))
            return; // the printer refused the document; the rest would fail alike
    }
}

} // namespace cost_printout
