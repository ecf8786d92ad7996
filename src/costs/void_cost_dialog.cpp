/*
 * Asks why and when a cost entry is voided, on top of FormDialog. The date field starts with
 * today's date from the app clock. The confirm button calls record, which reads the fields through
 * answerOnScreen and hands either the answer or the warning to FormDialog::confirm along with
 * m_record. When confirm returns false, focus goes back to the reason if it is blank, otherwise to
 * the date.
 */
#include "costs/void_cost_dialog.h"

#include "app/app_context.h"
#include "app/clock.h"
#include "help/help_topics.h"
#include "records/text_rules.h"
#include "ui/fonts.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// One format both fills the field and parses it back, so the prefilled text is always accepted.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

VoidCostDialog::VoidCostDialog(AppContext& ctx, QWidget* opener, const QString& entryTitle,
                               std::function<bool(const Answer&)> record)
    : FormDialog(ctx, opener, QStringLiteral("frmAnnullaCosto"), QStringLiteral(" Vestrano 3.0 - Annulla scheda costi"),
                 216),
      m_record(std::move(record)) {
    addHeading(entryTitle.toUpper(), QColor(0xB0, 0x00, 0x00));
    const QColor caption(0x00, 0x00, 0x8B);
    m_reason = addField("txtMotivo", QStringLiteral("Motivo dell'annullamento:"), QRect(16, 70, 500, 26), caption);
    // 250 is the width of the Motivo field in the voided-costs file, so no reason is cut when
    // stored.
    m_reason->setMaxLength(250);
    m_date = addField("txtData", QStringLiteral("Annullata il (gg/mm/aaaa):"), QRect(16, 130, 130, 26), caption);
    // Ten characters is both the length of dd/MM/yyyy and the width of the Data field.
    m_date->setMaxLength(10);
    m_date->setText(m_ctx.clock->today().toString(kDateFormat));
    screen_parts::label(panel(), QStringLiteral("lblSpiega"), QRect(162, 112, 354, 96),
                        QStringLiteral("La scheda resta in archivio, barrata, e non entra più in nessun totale, "
                                       "riepilogo, grafico o esportazione. Si può ripristinare in ogni momento."),
                        {fonts::verdana(9), QColor(0x30, 0x30, 0x30), Qt::AlignLeft | Qt::AlignTop, true});

    QPushButton* ok = addFoot(
                          {"btnChiudi", QStringLiteral("Chiudi"), QStringLiteral("Chiude senza annullare nulla.")},
                          {"btnAnnullaScheda", QStringLiteral("Annulla la scheda"),
                           QStringLiteral("Annulla la scheda: resta in archivio ma esce da ogni totale."), 201},
                          [this] { this->record(); }, [this] { help::openTopic(m_ctx, this, help::Topic::Costs); })
                          .confirm;
    chainReturn({m_reason, m_date, ok}, false);
    m_reason->setFocus();
}

std::optional<VoidCostDialog::Answer> VoidCostDialog::answerOnScreen(QString* warning) const {
    Answer answer;
    answer.reason = text::trimmed(m_reason->text());
    // The reason is trimmed first, so a reason of only spaces is refused like an empty one.
    if (answer.reason.isEmpty()) {
        *warning = QStringLiteral("Attenzione: indicare il motivo dell'annullamento.");
        return std::nullopt;
    }
    answer.date = QDate::fromString(text::trimmed(m_date->text()), kDateFormat);
    // An impossible day or a wrong separator gives an invalid date; a day after today is refused
    // as well, so today is the latest date accepted.
    if (!answer.date.isValid() || answer.date > m_ctx.clock->today()) {
        *warning = QStringLiteral(
            "Attenzione: indicare la data dell'annullamento (gg/mm/aaaa); non può essere successiva a oggi.");
        return std::nullopt;
    }
    return answer;
}

void VoidCostDialog::record() {
    QString warning;
    // Reads the reason again to pick the field at fault: a blank reason is checked before the
    // date, matching answerOnScreen.
    if (!confirm(answerOnScreen(&warning), warning, m_record))
        (text::trimmed(m_reason->text()).isEmpty() ? m_reason : m_date)->setFocus();
}
