#include "costs/void_cost_dialog.h"

#include "app/app_context.h"
#include "app/clock.h"
#include "help/help_topics.h"
#include "records/text_rules.h"
#include "ui/artwork.h"
#include "ui/focus_frame.h"
#include "ui/fonts.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"
#include "ui/status_hints.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

VoidCostDialog::VoidCostDialog(AppContext& ctx, QWidget* opener, const QString& entryTitle,
                               std::function<bool(const Answer&)> record)
    : DialogScreen(ctx, opener, QStringLiteral("frmAnnullaCosto"),
                   QStringLiteral(" Vestrano 3.0 - Annulla scheda costi"), Window::FixedCentred, QSize(560, 312)),
      m_record(std::move(record)) {
    setGradient(QColor(0x46, 0x82, 0xB4));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 532, 216);
    screen_parts::box(panel, QStringLiteral("shpSfondo"), QRect(0, 0, 532, 216), Qt::white);
    screen_parts::picture(panel, QStringLiteral("icoTitolo"), QRect(16, 12, 500, 26),
                          art::strip(QSize(500, 26), entryTitle.toUpper(), QColor(0xB0, 0x00, 0x00)));

    const screen_parts::TextLook caption{fonts::verdana(9), QColor(0x00, 0x00, 0x8B)};
    const auto field = [&](const char* name, const char* text, QRect place, int maxLength) {
        screen_parts::label(panel, {}, QRect(place.x(), place.y() - 18, place.width(), 17), QString::fromUtf8(text),
                            caption);
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFont(fonts::verdana(11, QFont::Bold));
        edit->setGeometry(place);
        edit->setMaxLength(maxLength);
        edit->setAccessibleName(QString::fromUtf8(text).chopped(1));
        addFocusFrame(edit, 4);
        return edit;
    };
    m_reason = field("txtMotivo", "Motivo dell'annullamento:", QRect(16, 70, 500, 26), 250);
    m_date = field("txtData", "Annullata il (gg/mm/aaaa):", QRect(16, 130, 130, 26), 10);
    m_date->setText(m_ctx.clock->today().toString(kDateFormat));
    screen_parts::label(panel, QStringLiteral("lblSpiega"), QRect(162, 112, 354, 96),
                        QStringLiteral("La scheda resta in archivio, barrata, e non entra più in nessun totale, "
                                       "riepilogo, grafico o esportazione. Si può ripristinare in ogni momento."),
                        {fonts::verdana(9), QColor(0x30, 0x30, 0x30), Qt::AlignLeft | Qt::AlignTop, true});

    auto* cancel = screen_parts::dialogButton(this, QStringLiteral("btnChiudi"), QRect(14, 242, 161, 32),
                                              QStringLiteral("Chiudi"));
    auto* ok = screen_parts::dialogButton(this, QStringLiteral("btnAnnullaScheda"), QRect(345, 242, 201, 32),
                                          QStringLiteral("Annulla la scheda"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ok, &QPushButton::clicked, this, &VoidCostDialog::record);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { help::openTopic(m_ctx, this, help::Topic::Costs); });
    chainReturn({m_reason, m_date, ok}, false);

    auto* hints = new StatusHints(screen_parts::statusLine(this, QRect(0, 284, 560, 28), {}, QColor(0x6A, 0x5A, 0xCD)),
                                  this);
    hints->addBackground(this);
    hints->addBackground(panel);
    hints->add(ok, QStringLiteral("Annulla la scheda: resta in archivio ma esce da ogni totale."));
    hints->add(cancel, QStringLiteral("Chiude senza annullare nulla."));
    m_reason->setFocus();
}

std::optional<VoidCostDialog::Answer> VoidCostDialog::answerOnScreen(QString* warning) const {
    Answer answer;
    answer.reason = text::trimmed(m_reason->text());
    if (answer.reason.isEmpty()) {
        *warning = QStringLiteral("Attenzione: indicare il motivo dell'annullamento.");
        return std::nullopt;
    }
    answer.date = QDate::fromString(text::trimmed(m_date->text()), kDateFormat);
    if (!answer.date.isValid() || answer.date > m_ctx.clock->today()) {
        *warning = QStringLiteral(
            "Attenzione: indicare la data dell'annullamento (gg/mm/aaaa); non può essere successiva a oggi.");
        return std::nullopt;
    }
    return answer;
}

void VoidCostDialog::record() {
    QString warning;
    const std::optional<Answer> answer = answerOnScreen(&warning);
    if (!answer) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, warning);
        (text::trimmed(m_reason->text()).isEmpty() ? m_reason : m_date)->setFocus();
        return;
    }
    if (m_record(*answer))
        close();
}
