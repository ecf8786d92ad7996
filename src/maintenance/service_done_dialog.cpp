/*
 * Builds the "Intervento fatto" form and turns what is typed there into a ServiceDoneEntry. The
 * constructor lays out the fields and fills the date with today and the km with the known reading.
 * It then proposes a next date, and proposeNextDate() runs again each time the date field is left.
 * Registra calls record(), which validates through entryOnScreen() and passes the result, the
 * warning and the caller's record callback to confirm().
 */
#include "maintenance/service_done_dialog.h"

#include "app/app_context.h"
#include "costs/cost_rules.h"
#include "help/help_topics.h"
#include "records/text_rules.h"
#include "ui/fonts.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// Blanks around the text are ignored; anything not in kDateFormat gives an invalid date.
QDate dateIn(const QLineEdit* field) {
    return QDate::fromString(text::trimmed(field->text()), kDateFormat);
}

} // namespace

ServiceDoneDialog::ServiceDoneDialog(AppContext& ctx, QWidget* opener, const QString& itemName,
                                     std::optional<qint64> kmToday, std::function<QDate(const QDate&)> proposeNext,
                                     bool nextEditable, std::function<bool(const ServiceDoneEntry&)> record)
    : FormDialog(ctx, opener, QStringLiteral("frmInterventoFatto"), QStringLiteral(" Vestrano 3.0 - Intervento fatto"),
                 276),
      m_proposeNext(std::move(proposeNext)), m_record(std::move(record)), m_nextEditable(nextEditable) {
    addHeading(itemName.toUpper(), QColor(0xFF, 0x8C, 0x00));
    // Every field gets the same label colour; each call returns the new line edit, kept in the
    // members below.
    const auto field = [&](const char* name, const char* text, QRect place) {
        return addField(name, QString::fromUtf8(text), place, QColor(0x8B, 0x45, 0x13));
    };
    m_date = field("txtData", "Fatto il:", QRect(16, 70, 130, 26));
    m_km = field("txtKm", "Chilometri:", QRect(156, 70, 130, 26));
    m_amount = field("txtImporto", "Costo (facoltativo):", QRect(296, 70, 220, 26));
    m_note = field("txtNote", "Note:", QRect(16, 130, 500, 26));
    m_next = field("txtProssima", "Prossima scadenza:", QRect(16, 190, 130, 26));
    m_date->setMaxLength(10);
    m_next->setMaxLength(10);
    // entryOnScreen() leans on this: it reads the km with toLongLong() and checks only for blank.
    m_km->setValidator(new QIntValidator(0, 9999999, m_km));
    m_amount->setMaxLength(cost_rules::kAmountLength);
    m_note->setMaxLength(60);
    // Today comes from the context's clock, the same one entryOnScreen() uses to refuse future
    // dates.
    m_date->setText(m_ctx.clock->today().toString(kDateFormat));
    // With no known reading the field starts blank, which is recorded as -1.
    if (kmToday)
        m_km->setText(QString::number(*kmToday));
    screen_parts::label(panel(), QStringLiteral("lblCosto"), QRect(156, 172, 360, 96),
                        QStringLiteral("Con il costo, il programma lo registra anche tra i costi sostenuti dell'anno "
                                       "dell'intervento. ") +
                            (m_nextEditable ? QStringLiteral("La prossima scadenza è proposta dalla data "
                                                             "dell'intervento e si può correggere.")
                                            : QStringLiteral("La prossima scadenza segue l'intervallo della voce.")),
                        {fonts::verdana(9), QColor(0x30, 0x30, 0x30), Qt::AlignLeft | Qt::AlignTop, true});
    // Read-only rather than hidden, so the date that follows from the item's interval is still
    // shown.
    m_next->setReadOnly(!m_nextEditable);
    // Proposes once for today's date and stores it in m_proposedFor, so leaving the date field
    // unchanged later does not propose again.
    proposeNextDate();
    connect(m_date, &QLineEdit::editingFinished, this, &ServiceDoneDialog::proposeNextDate);
    connect(m_amount, &QLineEdit::editingFinished, this, [this] {
        m_amount->setText(cost_rules::normaliseAmount(m_amount->text(), cost_rules::AmountForm::Leaving));
    });

    QPushButton* ok = addFoot(
                          {"btnAnnulla", QStringLiteral("Annulla"), QStringLiteral("Chiude senza registrare nulla.")},
                          {"btnRegistra", QStringLiteral("Registra"),
                           QStringLiteral("Registra l'intervento e sposta la scadenza alla prossima.")},
                          [this] { this->record(); },
                          [this] { help::openTopic(m_ctx, this, help::Topic::Maintenance); })
                          .confirm;
    // Return moves through the fields in this order; the next-date field is included only when it
    // can be edited.
    chainReturn(m_nextEditable ? QList<QWidget*>{m_date, m_km, m_amount, m_note, m_next, ok}
                               : QList<QWidget*>{m_date, m_km, m_amount, m_note, ok},
                false);

    m_date->setFocus();
}

void ServiceDoneDialog::proposeNextDate() {
    const QDate done = dateIn(m_date);
    // Proposes again only for a valid date that differs from the last one used. If the user
    // corrects the next date by hand and then leaves the date field without changing it, the
    // correction is kept. Changing the done date replaces it with a new proposal.
    if (!done.isValid() || done == m_proposedFor)
        return;
    m_proposedFor = done;
    // With no callback, or no date from it, the field is emptied.
    const QDate next = m_proposeNext ? m_proposeNext(done) : QDate();
    m_next->setText(next.isValid() ? next.toString(kDateFormat) : QString());
}

// Checks the fields in screen order and stops at the first problem, writing its text through
// `warning`, which must not be null.
std::optional<ServiceDoneEntry> ServiceDoneDialog::entryOnScreen(QString* warning) const {
    ServiceDoneEntry entry;
    entry.date = dateIn(m_date);
    if (!entry.date.isValid()) {
        *warning = QStringLiteral("Attenzione: indicare la data dell'intervento (gg/mm/aaaa).");
        return std::nullopt;
    }
    // A done date later than today is refused; today itself is accepted.
    if (entry.date > m_ctx.clock->today()) {
        *warning = QStringLiteral("Attenzione: la data dell'intervento non può essere successiva a oggi.");
        return std::nullopt;
    }
    const QString km = text::trimmed(m_km->text());
    // Blank becomes -1, the entry's "not given".
    entry.km = km.isEmpty() ? -1 : km.toLongLong();
    if (!cost_rules::isAmountOrBlank(m_amount->text(), cost_rules::AmountForm::Save)) {
        *warning = QStringLiteral("Attenzione: il costo indicato non è un importo valido.");
        return std::nullopt;
    }
    entry.amount = cost_rules::normaliseAmount(m_amount->text(), cost_rules::AmountForm::Save);
    entry.note = text::trimmed(m_note->text());
    // Only an editable next date is read and checked. Otherwise the proposal shown on screen is
    // not passed on, and nextDate stays invalid.
    if (m_nextEditable) {
        entry.nextDate = dateIn(m_next);
        // The next date must fall strictly after the done date; a next date equal to the done date
        // is refused.
        if (!entry.nextDate.isValid() || entry.nextDate <= entry.date) {
            *warning = QStringLiteral("Attenzione: la prossima scadenza deve essere una data valida (gg/mm/aaaa) "
                                      "successiva a quella dell'intervento.");
            return std::nullopt;
        }
    }
    return entry;
}

void ServiceDoneDialog::record() {
    QString warning;
    confirm(entryOnScreen(&warning), warning, m_record);
}
