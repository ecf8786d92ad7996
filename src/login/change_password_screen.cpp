/*
 * Lets a user who knows the stored password replace it with a new one typed twice. The constructor
 * builds three masked fields, and every edit in any of them re-checks whether OK may be pressed;
 * OK runs change(). change() reads the store once, compares the old entry, then checks the
 * confirmation and that every character can be stored, and only then writes. Each refusal clears
 * just the fields that must be typed again. Closing this screen clears the login screen, shows it
 * and gives focus to its password field.
 */
#include "login/change_password_screen.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"

#include "app/app_context.h"
#include "login/password_screen.h"
#include "login/password_store.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/data_folder_notice.h"
#include "ui/focus_frame.h"
#include "ui/return_chain.h"
#include "ui/screens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                             "E' necessario reinserire entrambi i valori.");
const QString kUnstorable = QStringLiteral(
    "Attenzione: la nuova password contiene il carattere \"%1\", che non può essere memorizzato.\n\r\n\r"
    "E' necessario reinserire entrambi i valori usando altri caratteri.");
const QString kDone = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");

} // namespace

ChangePasswordScreen::ChangePasswordScreen(AppContext& ctx)
    : AreaScreen(ctx, QStringLiteral("frmCambiaPassword"), QStringLiteral(" Cambia password"), Window::FixedCentred,
                 QSize(411, 418)) {
    screen_parts::picture(
        this, QStringLiteral("imgLogo"), QRect(29, 12, 353, 148),
        art::padlock(QSize(353, 148), QStringLiteral("Cambia password"),
                     QStringLiteral("Per cambiare la password immetti i dati nei campi sottostanti e premi OK.")));

    // Each label sits at its y and its field 22 pixels below, so the fields stand 60 apart: the
    // old password's label at 170 with its field at 192.
    m_old = addField(QStringLiteral("txtPasswordOld"), QStringLiteral("Vecchia password:"), 170);
    m_new = addField(QStringLiteral("txtPasswordNew"), QStringLiteral("Nuova password:"), 230);
    m_confirm = addField(QStringLiteral("txtConferma"), QStringLiteral("Conferma nuova password:"), 290);
    chainReturn({m_old, m_new, m_confirm});

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(29, 366, 170, 32);
    // OK starts disabled; updateOk enables it only once all three fields hold non-blank text.
    m_ok->setEnabled(false);

    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("cmdEsci"));
    close->setGeometry(212, 366, 170, 32);

    // Hidden label that change() fills with the stored password it has just read; onShow clears it
    // again.
    m_memory = screen_parts::hiddenLabel(this, QStringLiteral("lblMemory"));

    connect(m_ok, &QPushButton::clicked, this, &ChangePasswordScreen::change);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

QLineEdit* ChangePasswordScreen::addField(const QString& name, const QString& caption, int y) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(29, y, 353, 20);
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setFont(fonts::verdana(14, QFont::Bold));
    field->setGeometry(29, y + 22, 353, 32);
    addFocusFrame(field);
    // Every edit re-runs updateOk, so change() can rely on OK being pressable only with three
    // non-blank entries.
    connect(field, &QLineEdit::textChanged, this, &ChangePasswordScreen::updateOk);
    return field;
}

// Each showing starts from empty fields, so nothing typed on an earlier visit is left behind.
void ChangePasswordScreen::onShow() {
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
    m_memory->clear();
    m_old->setFocus();
}

// The login screen is cleared before it is shown, and its field is focused only after goTo has
// run.
void ChangePasswordScreen::onClose() {
    auto* login = m_ctx.screens->area<PasswordScreen>(QStringLiteral("frmPassword"));
    login->resetForReturn();
    goTo(QStringLiteral("frmPassword"));
    login->focusPassword();
}

void ChangePasswordScreen::updateOk() {
    m_ok->setEnabled(!text::isBlank(m_old->text()) && !text::isBlank(m_new->text()) &&
                     !text::isBlank(m_confirm->text()));
}

void ChangePasswordScreen::change() {
    // A database's trouble is its own; the data folder is not where the password is then.
    const bool inDatabase = !m_ctx.database.isEmpty();
    try {
        PasswordStore store(m_ctx.stores().passwordStore());
        const QString stored = store.storedPassword();
        m_memory->setText(stored);
        // The old entry goes through the same normalised() that setPassword applies before
        // storing, so it is compared in the form it was saved in.
        if (PasswordStore::normalised(m_old->text()) != stored) {
            // Only in folder mode: when tellDataFolderProblem returns true, the wrong-password
            // message is not shown and the typed old password is not cleared.
            if (!inDatabase && tellDataFolderProblem(m_ctx, this))
                return;
            m_ctx.dialogs->message(this, kWrongOld);
            m_old->clear();
            m_old->setFocus();
            return;
        }
        // Both new fields are cleared together, because a mismatch or an unstorable character
        // cannot be blamed on one of them; the correct old password stays.
        const auto askNewAgain = [this](const QString& why) {
            m_ctx.dialogs->message(this, why);
            m_new->clear();
            m_confirm->clear();
            m_new->setFocus();
        };
        // Both sides are trimmed but case still counts here, so " pass" and "pass " are confirmed
        // while "pass" and "PASS" are not, even though the two would be stored alike.
        if (text::trimmed(m_new->text()) != text::trimmed(m_confirm->text()))
            return askNewAgain(kNotConfirmed);
        // Refused here, or the stored password would differ from what the user types at login.
        if (const QString unstorable = PasswordStore::unstorableCharacter(m_new->text()); !unstorable.isEmpty())
            return askNewAgain(kUnstorable.arg(unstorable));
        // Reached only after all three checks pass; a throw from the write lands in the handlers
        // below, so the success message follows only a completed write.
        store.setPassword(m_new->text());
    } catch (const StorageError& e) {
        // What was typed stays: the change can be made again once the server answers.
        m_ctx.dialogs->notice(this, NoticeKind::Error, e.reason());
        return;
    } catch (const PasswordStoreError&) {
        // In database mode the generic error is always shown; in folder mode it is shown only when
        // tellDataFolderProblem returns false.
        if (inDatabase || !tellDataFolderProblem(m_ctx, this))
            m_ctx.dialogs->message(this, kChangeError);
        return;
    }
    // Closing after success runs onClose, which returns to the login screen.
    m_ctx.dialogs->message(this, kDone);
    close();
}
