/*
 * Asks for the password that opens the program and checks it against the stored one. Typing
 * enables OK, and OK or Return on a non-blank entry runs checkPassword. That method reads the
 * store fresh on each attempt and compares it with the normalised entry; on a match it moves to
 * the start screen and emits accepted. The change-password screen calls resetForReturn and
 * focusPassword when it closes back here, and a change of data folder resets the screen the same
 * way. Closing this screen quits the program.
 */
#include "login/password_screen.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"

#include "app/app_context.h"
#include "login/password_store.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/data_folder_choice.h"
#include "ui/data_folder_notice.h"
#include "ui/focus_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");

} // namespace

PasswordScreen::PasswordScreen(AppContext& ctx)
    : AreaScreen(ctx, QStringLiteral("frmPassword"), QStringLiteral(" Vestrano 3.0 - Accesso"), Window::FixedCentred,
                 QSize(388, 405)) {
    screen_parts::picture(this, QStringLiteral("imgLogo"), QRect(30, 14, 328, 160),
                          art::padlock(QSize(328, 160), QStringLiteral("Password"),
                                       QStringLiteral("Proteggi l'accesso all'app con una password di tua scelta."),
                                       QStringLiteral("Password per il primo accesso: bicchierelungo")));

    auto* prompt = new QLabel(QStringLiteral("Immetti la password e premi OK."), this);
    prompt->setObjectName(QStringLiteral("lblRigo05"));
    prompt->setGeometry(30, 190, 328, 22);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFont(fonts::verdana(14, QFont::Bold));
    m_password->setGeometry(30, 218, 328, 34);
    addFocusFrame(m_password);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(30, 280, 155, 32);
    m_ok->setEnabled(false);

    auto* exit = new QPushButton(QStringLiteral("Esci"), this);
    exit->setObjectName(QStringLiteral("cmdEsci"));
    exit->setGeometry(203, 280, 155, 32);

    auto* change = new QPushButton(QStringLiteral("Cambia password"), this);
    change->setObjectName(QStringLiteral("btnCambiaPassword"));
    change->setGeometry(30, 330, 328, 32);

    // The folder chooser is given the store's file name; after any change the entry and the hidden
    // stored value are cleared and the field is focused again.
    auto* folder = new DataFolderChoice(ctx, QLatin1String(PasswordStore::kFileName), this);
    folder->setGeometry(30, 372, 328, 22);
    connect(folder, &DataFolderChoice::changed, this, [this] {
        resetForReturn();
        m_password->setFocus();
    });

    // Hidden label that checkPassword fills with the stored password it read and resetForReturn
    // clears.
    m_memory = screen_parts::hiddenLabel(this, QStringLiteral("lblMemory"));

    connect(m_password, &QLineEdit::textChanged, this, &PasswordScreen::updateOk);
    // Return on a blank or all-space entry does nothing, matching the disabled OK button, so a
    // blank entry never reaches checkPassword.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!text::isBlank(m_password->text()))
            checkPassword();
    });
    connect(m_ok, &QPushButton::clicked, this, &PasswordScreen::checkPassword);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(change, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("frmCambiaPassword")); });
}

void PasswordScreen::onShow() {
    m_password->setFocus();
}

// Closing the login screen ends the whole program instead of returning to another screen.
void PasswordScreen::onClose() {
    m_ctx.quit();
}

void PasswordScreen::resetForReturn() {
    m_password->clear();
    m_memory->clear();
}

void PasswordScreen::focusPassword() {
    m_password->setFocus();
}

void PasswordScreen::updateOk() {
    m_ok->setEnabled(!text::isBlank(m_password->text()));
}

void PasswordScreen::checkPassword() {
    // A fleet in a database keeps its password there: the login waits for the server, and never
    // enters the folder instead.
    const bool inDatabase = !m_ctx.database.isEmpty();
    QString stored;
    try {
        // The store is read on each attempt, so a password changed on the other screen is used by
        // the next attempt.
        stored = PasswordStore(m_ctx.stores().passwordStore()).storedPassword();
    } catch (const StorageError& e) {
        // A server error keeps the typed entry, so the same attempt can be made again.
        m_ctx.dialogs->notice(this, NoticeKind::Error, e.reason());
        m_password->setFocus();
        return;
    } catch (const PasswordStoreError&) {
        // In database mode the generic read error is always shown; in folder mode it is shown only
        // when tellDataFolderProblem returns false. The entry is kept either way.
        if (inDatabase || !tellDataFolderProblem(m_ctx, this))
            m_ctx.dialogs->message(this, kReadError);
        return;
    }
    m_memory->setText(stored);
    // The entry passes through the same normalised() that setPassword applies before storing, so
    // it is compared in the form it was saved in.
    if (PasswordStore::normalised(m_password->text()) == stored) {
        goTo(QStringLiteral("frmAvvio"));
        emit accepted();
        return;
    }
    // A folder the program cannot use has no store to match: the password is not to blame.
    if (!inDatabase && tellDataFolderProblem(m_ctx, this)) {
        m_password->setFocus();
        return;
    }
    // A wrong entry is cleared so the next attempt starts empty; after a folder problem above, the
    // entry was kept instead.
    m_ctx.dialogs->message(this, kWrongPassword);
    m_password->clear();
    m_password->setFocus();
}
