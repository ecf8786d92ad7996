/*
 * Dialog to add or change one plan item. The constructor fills the fields from the item it is
 * given, and the name list offers the ready-made items that are not card deadlines; choosing one
 * copies its intervals and leads into the fields. On save, itemOnScreen rebuilds the item from the
 * fields, starting from the item given so that members not on screen, such as id and card
 * deadline, carry over; save passes the result, or its warning, to confirm together with the save
 * callback.
 */
#include "maintenance/plan_item_dialog.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "maintenance/ready_items.h"
#include "records/text_rules.h"
#include "ui/fonts.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// Zero and negative counts show as an empty field, so "no limit" reads blank rather than "0".
QString number(qint64 n) {
    return n > 0 ? QString::number(n) : QString();
}

} // namespace

PlanItemDialog::PlanItemDialog(AppContext& ctx, QWidget* opener, MaintenanceItem item,
                               std::function<bool(const MaintenanceItem&)> save)
    : FormDialog(ctx, opener, QStringLiteral("frmVoceManutenzione"),
                 item.id == 0 && item.name.isEmpty() ? QStringLiteral(" Vestrano 3.0 - Nuova voce di manutenzione")
                                                     : QStringLiteral(" Vestrano 3.0 - Voce di manutenzione"),
                 276),
      m_item(std::move(item)), m_save(std::move(save)) {
    const QColor captionColour(0x8B, 0x45, 0x13);
    const auto field = [&](const char* name, const char* text, QRect place) {
        return addField(name, QString::fromUtf8(text), place, captionColour);
    };

    screen_parts::label(panel(), {}, QRect(16, 14, 500, 17), QStringLiteral("Voce (scegliere dall'elenco o scrivere):"),
                        {fonts::verdana(9), captionColour});
    m_name = new QComboBox(panel());
    m_name->setObjectName(QStringLiteral("cboVoce"));
    m_name->setEditable(true);
    // NoInsert keeps typed names out of the list; itemOnScreen still reads the typed text through
    // currentText.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setFont(fonts::verdana(11, QFont::Bold));
    m_name->setGeometry(16, 32, 500, 28);
    m_name->lineEdit()->setMaxLength(40);
    m_name->setAccessibleName(QStringLiteral("Voce"));
    // Card-deadline items are left out of the list; planRowsOf puts them into the plan when it
    // lacks them.
    for (const ready_items::ReadyItem& r : ready_items::all())
        if (r.cardDeadline == CardDeadline::None)
            m_name->addItem(r.name);
    m_name->setEditText(m_item.name);
    // A card deadline keeps its name: the card's date field goes with it.
    m_name->setEnabled(m_item.cardDeadline == CardDeadline::None);
    // Choosing a name fills the interval and lead fields; takeReady ignores any name that find
    // does not know.
    connect(m_name, &QComboBox::textActivated, this, &PlanItemDialog::takeReady);

    m_everyKm = field("txtOgniKm", "Ogni km:", QRect(16, 90, 120, 26));
    m_everyMonths = field("txtOgniMesi", "Ogni mesi:", QRect(146, 90, 110, 26));
    m_leadKm = field("txtAnticipoKm", "Preavviso km:", QRect(276, 90, 110, 26));
    m_leadDays = field("txtAnticipoGiorni", "Preavviso giorni:", QRect(396, 90, 120, 26));
    m_lastDate = field("txtUltimaData", "Ultima volta (data):", QRect(16, 150, 160, 26));
    m_lastKm = field("txtUltimiKm", "Ultima volta (km):", QRect(186, 150, 160, 26));
    // The validators allow only whole numbers, 0 to 9,999,999 for km and 0 to 999 for months and
    // days; an empty field reads as 0 through toInt.
    for (QLineEdit* e : {m_everyKm, m_leadKm, m_lastKm})
        e->setValidator(new QIntValidator(0, 9999999, e));
    for (QLineEdit* e : {m_everyMonths, m_leadDays})
        e->setValidator(new QIntValidator(0, 999, e));
    m_lastDate->setMaxLength(10);
    m_lastDate->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));

    m_everyKm->setText(number(m_item.everyKm));
    // monthsNow is shown, not everyMonths, so the field holds the interval in force; itemOnScreen
    // compares the typed value against that same figure.
    m_everyMonths->setText(number(m_item.monthsNow()));
    m_leadKm->setText(number(m_item.leadKm));
    m_leadDays->setText(number(m_item.leadDays));
    // An item counted since the start shows blank last-done fields, so saving without typing
    // anything keeps it counted since the start.
    if (!m_item.sinceStart) {
        m_lastDate->setText(m_item.lastDate.isValid() ? m_item.lastDate.toString(kDateFormat) : QString());
        // A lastKm below 0 means no km is known, and the field is left blank.
        m_lastKm->setText(m_item.lastKm >= 0 ? QString::number(m_item.lastKm) : QString());
    }
    screen_parts::label(panel(), QStringLiteral("lblSpiegazione"), QRect(16, 190, 500, 76),
                        QStringLiteral("La voce scade al primo dei due limiti, chilometri o mesi, contati dall'ultima "
                                       "volta che è stata fatta; lasciare vuoto il limite che non serve. Il preavviso "
                                       "la mostra tra le manutenzioni in scadenza prima del limite."),
                        {fonts::verdana(9), QColor(0x30, 0x30, 0x30), Qt::AlignLeft | Qt::AlignTop, true});

    QPushButton* ok = addFoot(
                          {"btnAnnulla", QStringLiteral("Annulla"), QStringLiteral("Chiude senza salvare.")},
                          {"btnSalva", QStringLiteral("Salva"),
                           QStringLiteral("Salva la voce nel piano di manutenzione del veicolo.")},
                          [this] { this->save(); }, [this] { help::openTopic(m_ctx, this, help::Topic::Maintenance); })
                          .confirm;
    chainReturn({m_name, m_everyKm, m_everyMonths, m_leadKm, m_leadDays, m_lastDate, m_lastKm, ok}, false);

    (m_name->isEnabled() ? static_cast<QWidget*>(m_name) : m_everyKm)->setFocus();
}

void PlanItemDialog::takeReady(const QString& name) {
    const ready_items::ReadyItem* ready = ready_items::find(name);
    if (!ready)
        return;
    // Only intervals and leads are copied; the last-done fields keep what was typed.
    m_everyKm->setText(number(ready->everyKm));
    m_everyMonths->setText(number(ready->everyMonths));
    m_leadKm->setText(number(ready->leadKm));
    m_leadDays->setText(number(ready->leadDays));
}

std::optional<MaintenanceItem> PlanItemDialog::itemOnScreen(QString* warning) const {
    MaintenanceItem item = m_item;
    item.name = text::trimmed(m_name->currentText());
    if (item.name.isEmpty()) {
        *warning = QStringLiteral("Attenzione: per salvare la voce è necessario indicarne il nome.");
        return std::nullopt;
    }
    item.everyKm = m_everyKm->text().toInt();
    const int months = m_everyMonths->text().toInt();
    // A card deadline may have no km and no months, because its date comes from the card field.
    if (item.cardDeadline == CardDeadline::None && item.everyKm == 0 && months == 0) {
        *warning = QStringLiteral("Attenzione: indicare ogni quanti chilometri o ogni quanti mesi va fatta la voce.");
        return std::nullopt;
    }
    // Example: the field showed 12 and the user types 24, so everyMonths becomes 24 and
    // firstMonths 0. An unchanged value leaves both as loaded.
    if (item.monthsNow() != months) { // a changed interval applies from now on, also to the first one
        item.everyMonths = months;
        item.firstMonths = 0;
    }
    item.leadKm = m_leadKm->text().toInt();
    item.leadDays = m_leadDays->text().toInt();
    const QString lastDate = text::trimmed(m_lastDate->text());
    const QString lastKm = text::trimmed(m_lastKm->text());
    // Either field alone records a last time; the other is stored empty, as an invalid date or km
    // -1, and sinceStart is cleared.
    if (!lastDate.isEmpty() || !lastKm.isEmpty()) {
        const QDate date = QDate::fromString(lastDate, kDateFormat);
        if (!lastDate.isEmpty() && !date.isValid()) {
            *warning = QStringLiteral("Attenzione: la data dell'ultima volta non è valida (gg/mm/aaaa).");
            return std::nullopt;
        }
        item.lastDate = date;
        item.lastKm = lastKm.isEmpty() ? -1 : lastKm.toLongLong();
        item.sinceStart = false;
    }
    return item;
}

void PlanItemDialog::save() {
    QString warning;
    confirm(itemOnScreen(&warning), warning, m_save);
}
