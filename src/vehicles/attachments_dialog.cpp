/*
 * Builds the attachment screen of a vehicle card and copies chosen documents into the shared
 * documents store. There are three slots, each with a read-only name, an eraser, "Sfoglia...",
 * "Apri" and a description. "Sfoglia..." runs browse: placementFor picks the name, the file is
 * written before the card itself is saved, and only then does the slot show the name.
 * namedByOtherCards reads the vehicle register, leaving out this card's own record at
 * m_cardPosition, so browse never replaces a document another card names. "Apri" hands a viewable
 * copy to the shell, and "Applica e chiudi" passes the trimmed slots to the opener's callback.
 */
#include "vehicles/attachments_dialog.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "help/info_artwork.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/gradient.h"
#include "ui/screen_parts.h"
#include "vehicles/attachment_files.h"
#include "vehicles/vehicle_record.h"
#include "vehicles/viewable_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kPickTitle = QStringLiteral("Selezionare il file da allegare:");
const QString kPickFilter = QStringLiteral("Tutti i file (*)");
const QString kOverwrite = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\nSi vuole "
    "sovrascrivere il file esistente?");
const QString kRenamedForCard = QStringLiteral(
    "Il nome del file \"%1\" non può essere registrato nella scheda del veicolo: il file è stato allegato con il "
    "nome \"%2\".");
const QString kRenamedApart = QStringLiteral(
    "Nella cartella dei documenti allegati c'è già un file \"%1\", diverso, allegato a un'altra scheda: questo "
    "file è stato allegato con il nome \"%2\".");
const QString kCannotCopy = QStringLiteral(
    "Impossibile copiare il file \"%1\" nella cartella dei documenti allegati:\n%2");

const QString kCannotOpen = QStringLiteral("Impossibile aprire il documento allegato \"%1\":\n%2");

const QSize kCaptionSize(400, 18);

} // namespace

AttachmentsDialog::AttachmentsDialog(AppContext& ctx, QWidget* opener, const QString& callerMark,
                                     const AttachmentSlots& current, Apply onApply, qint64 cardPosition)
    : DialogScreen(ctx, opener, QStringLiteral("frmAllegaCartella"), QStringLiteral(" Allega file"),
                   Window::FixedCentred, QSize(634, 534)),
      m_apply(std::move(onApply)), m_cardPosition(cardPosition) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(0, 0, 634, 534);

    QWidget* heading = screen_parts::box(panel, {}, QRect(12, 10, 610, 72), Qt::white);
    screen_parts::picture(heading, QStringLiteral("imgLogo"), QRect(0, 0, 610, 72),
                          art::instructions(QSize(610, 72), art::glyph(QSize(48, 48), art::Glyph::Attach),
                                            QStringLiteral("Scegliere con Sfoglia... i documenti da allegare, "
                                                           "premere Applica e chiudi e poi il pulsante "
                                                           "Salva della scheda per registrare le modifiche. Il "
                                                           "pulsante Apri apre il file allegato.")));

    // Slot i gets the number "0" + (i + 1) in its object names and the ordinal "1°" to "3°" in its
    // captions; frames are 118 pixels high on a 128-pixel step from y = 92, so the second slot
    // starts at 220.
    const char* ordinals[] = {"1°", "2°", "3°"};
    QWidget* previous = nullptr;
    const screen_parts::TextLook caption{fonts::verdana(10)};
    for (int i = 0; i < 3; ++i) {
        const QString n = QStringLiteral("0%1").arg(i + 1);
        const int y = 92 + i * 128;
        auto* frame = new QWidget(panel);
        frame->setObjectName(QStringLiteral("shpFile") + n);
        frame->setGeometry(12, y, 610, 118);
        frame->setStyleSheet(QStringLiteral("#shpFile%1 { border: 1px solid #6A8CB0; background: #F4F8FC; }").arg(n));
        frame->setAttribute(Qt::WA_StyledBackground);

        const QString ordinal = QString::fromUtf8(ordinals[i]);
        // The two captions of a slot are numbered i * 2 + 1 and i * 2 + 2, giving lblCampo01 to
        // lblCampo06 over the three slots.
        screen_parts::label(panel, QStringLiteral("lblCampo0%1").arg(i * 2 + 1), QRect(QPoint(24, y + 8), kCaptionSize),
                            QStringLiteral("Nome %1 file allegato:").arg(ordinal), caption);
        Slot& slot = m_slots[i];
        slot.name = new QLineEdit(panel);
        slot.name->setObjectName(QStringLiteral("txtFile") + n);
        slot.name->setGeometry(24, y + 28, 380, 26);
        // Read-only, so besides the preloaded text only browse, after placing the file, or the
        // eraser changes a name.
        slot.name->setReadOnly(true);
        slot.name->setFont(fonts::verdana(11, QFont::Bold));
        slot.name->setStyleSheet(QStringLiteral("QLineEdit { background: #E4E4E4; color: #404040; }"));

        auto* eraser = screen_parts::glyphButton(panel, QStringLiteral("imgCancella") + n, QRect(410, y + 28, 26, 26),
                                                 art::Glyph::Eraser, QStringLiteral("Cancella l'allegato ") + n);
        auto* browse = new QPushButton(QStringLiteral("Sfoglia..."), panel);
        browse->setObjectName(QStringLiteral("btnSfoglia") + n);
        browse->setGeometry(444, y + 27, 84, 28);
        slot.open = new QPushButton(QStringLiteral("Apri"), panel);
        slot.open->setObjectName(QStringLiteral("btnApri") + n);
        slot.open->setGeometry(534, y + 27, 76, 28);
        slot.open->setEnabled(false);

        screen_parts::label(panel, QStringLiteral("lblCampo0%1").arg(i * 2 + 2),
                            QRect(QPoint(24, y + 62), kCaptionSize),
                            QStringLiteral("Descrizione %1 file allegato:").arg(ordinal), caption);
        slot.description = new QLineEdit(panel);
        slot.description->setObjectName(QStringLiteral("txtDesc") + n);
        slot.description->setGeometry(24, y + 82, 586, 26);
        slot.description->setFont(fonts::verdana(12, QFont::Bold));

        // Tab runs through each slot's name, "Sfoglia...", "Apri" and description in turn; the
        // eraser is left out of the chain.
        for (QWidget* w : {static_cast<QWidget*>(slot.name), static_cast<QWidget*>(browse),
                           static_cast<QWidget*>(slot.open), static_cast<QWidget*>(slot.description)}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }

        QPushButton* open = slot.open;
        QLineEdit* name = slot.name;
        // "Apri" follows the name: enabled only while it holds more than blanks, so the eraser
        // also disables it.
        connect(slot.name, &QLineEdit::textChanged, open,
                [open](const QString& text) { open->setEnabled(!text::isBlank(text)); });
        // Only the field is emptied; the document stays in the folder.
        connect(eraser, &QPushButton::clicked, name, &QLineEdit::clear);
        // The lambdas capture the index and look the slot up when clicked.
        connect(browse, &QPushButton::clicked, this, [this, i] { this->browse(m_slots[i]); });
        connect(slot.open, &QPushButton::clicked, this, [this, i] { openDocument(m_slots[i]); });
    }

    auto* apply = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    apply->setObjectName(QStringLiteral("btnApplica"));
    apply->setGeometry(462, 488, 160, 34);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setGeometry(12, 488, 120, 34);
    // Glyph buttons, named "img...", keep their own cursor; every other push button gets the hand
    // cursor and loses autoDefault.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->objectName().startsWith(QLatin1String("img")))
            continue;
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    // `previous` is now the last slot's description, so Tab goes on from it to "Applica e chiudi"
    // and then "Annulla".
    setTabOrder(previous, apply);
    setTabOrder(apply, cancel);
    connect(apply, &QPushButton::clicked, this, &AttachmentsDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    m_mark = screen_parts::hiddenLabel(this, QStringLiteral("lblMemory"), callerMark);

    // setText emits textChanged, so "Apri" is already enabled for every preloaded name.
    for (std::size_t i = 0; i < current.size(); ++i) {
        m_slots[i].name->setText(text::trimmed(current[i].name));
        m_slots[i].description->setText(text::trimmed(current[i].description));
    }
}

void AttachmentsDialog::browse(const Slot& slot) {
    // An empty path means the user cancelled the picker.
    const QString source = m_ctx.dialogs->openFile(this, kPickTitle, kPickFilter);
    if (source.isEmpty())
        return;
    const QString chosen = QFileInfo(source).fileName();
    QString error;
    BlobStore& documents = m_ctx.stores().documents();
    // A store that cannot be made ready is reported as a copy failure before any name is worked
    // out.
    if (!documents.prepare(&error)) {
        m_ctx.dialogs->notice(this, NoticeKind::Error, kCannotCopy.arg(chosen, error));
        return;
    }
    using Action = attachment_files::Placement::Action;
    attachment_files::Placement place;
    // placementFor reads the store's listing and contents, which may throw; the slot then keeps
    // its old name.
    try {
        place = attachment_files::placementFor(documents, source, chosen, namedByOtherCards());
    } catch (const StorageError& e) {
        m_ctx.dialogs->notice(this, NoticeKind::Error, kCannotCopy.arg(chosen, e.reason()));
        return;
    }
    // A placement whose name has no bare file name changes nothing.
    if (attachment_files::bareName(place.name).isEmpty())
        return;
    // A "Sì" here replaces a document: a hurried Return keeps it.
    const bool keepOld = place.action == Action::AskOverwrite && !m_ctx.dialogs->questionDefaultNo(this, kOverwrite);
    // Reuse writes nothing, and neither does a declined overwrite, which goes on to name the
    // existing file; a Copy or a confirmed overwrite writes the bytes, limited to kMaxHeldBytes.
    if (place.action != Action::Reuse && !keepOld &&
        !documents.writeFrom(attachment_files::bareName(place.name), source, attachment_files::kMaxHeldBytes, &error)) {
        // The slot keeps its old name: the new one would name no document, or an older one.
        m_ctx.dialogs->notice(this, NoticeKind::Error, kCannotCopy.arg(chosen, error));
        return;
    }
    // This fires textChanged too, so "Apri" follows the new name.
    slot.name->setText(place.name);
    // A name numbered apart from another card's document is reported first; otherwise any change
    // from the chosen name is reported, including a reuse under another case, as "Libretto.pdf"
    // reusing "libretto.pdf".
    if (place.apartFromOtherCard)
        m_ctx.dialogs->notice(this, NoticeKind::Information,
                              kRenamedApart.arg(attachment_files::fittingName(chosen), place.name));
    else if (place.name != text::trimmed(chosen))
        m_ctx.dialogs->notice(this, NoticeKind::Information, kRenamedForCard.arg(chosen, place.name));
}

// The register cannot be read: every name counts as another card's, so nothing is replaced.
QSet<QString> AttachmentsDialog::namedByOtherCards() const {
    QSet<QString> names;
    try {
        // The register is only read; each record except the one at m_cardPosition adds its three
        // bare names, lower-cased to match placementFor.
        const std::unique_ptr<RecordStore> cards = m_ctx.stores().vehicles(Storage::Open::ReadOnly);
        const RecordLayout& layout = TSchedaVeicolo::layout();
        cards->scan([&](qint64 position, QByteArrayView record) {
            if (position != m_cardPosition)
                for (int f : {TSchedaVeicolo::File01, TSchedaVeicolo::File02, TSchedaVeicolo::File03})
                    if (const QString name = attachment_files::bareName(layout.decodeField(record, f)); !name.isEmpty())
                        names.insert(name.toLower());
            return true;
        });
    } catch (const MissingStoreError&) {
        return {};
    } catch (const RecordFileError&) {
        try {
            for (const QString& name : m_ctx.stores().documents().list())
                names.insert(name.toLower());
        } catch (const StorageError&) {
        }
    }
    return names;
}

void AttachmentsDialog::openDocument(const Slot& slot) {
    // bareName keeps whatever the field holds inside the documents folder.
    const QString name = attachment_files::bareName(slot.name->text());
    if (name.isEmpty())
        return;
    QString path;
    QString error;
    // The shell gets the path that pathToOpen gives for the stored document, or the user sees why
    // there is none.
    if (!viewable_copy::pathToOpen(m_ctx.stores().documents(), name, &path, &error)) {
        m_ctx.dialogs->notice(this, NoticeKind::Error, kCannotOpen.arg(name, error));
        return;
    }
    // The quotes keep a path with blanks as one argument for the shell.
    m_ctx.shell->open(u'"' + path + u'"');
}

void AttachmentsDialog::apply() {
    // Without a callback the button neither applies nor closes.
    if (!m_apply)
        return;
    AttachmentSlots chosen;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = {text::trimmed(m_slots[i].name->text()), text::trimmed(m_slots[i].description->text())};
    // The callback runs before close, so the opener holds the slots before the screen goes.
    m_apply(chosen);
    close();
}

void AttachmentsDialog::paintEvent(QPaintEvent*) {
    paintVerticalGradient(this, QColor(0x46, 0x82, 0xB4), Qt::white);
}
