/*
 * Builds the frmAvvisi window: a switch for desktop notices with the program closed, and the SMTP
 * fields for the e-mail digest with Save and a test send. The switch acts at once through
 * notice_switch and reverts itself when that fails. Save and the test both read the fields through
 * typedSettings, which reports the first problem and stops. The password goes only to the keyring.
 * A test message goes out on a separate thread, and m_sending together with the disabled button
 * keeps a second send from starting until the finished handler runs back in this window.
 */
#include "notify/notice_settings_screen.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "notify/mail_digest.h"
#include "notify/mail_keyring.h"
#include "notify/mail_settings.h"
#include "notify/notice_switch.h"
#include "notify/smtp_sender.h"
#include "ui/artwork.h"
#include "ui/picture_menu_keys.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/status_hints.h"
#include "ui/tool_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

namespace {

const QString kIdleHint = QStringLiteral("Avvisi delle scadenze anche a programma chiuso.");
// Indexed by the row of the security list, whose order also matches the Security enum (StartTls,
// Tls, None), so a row, an enum value and its usual port share one index.
const int kDefaultPorts[] = {587, 465, 25}; // STARTTLS, TLS, none: in the order of the list

// Captions sit at x 16 and fields at x 170 on the same y, so each caption lines up with its field.
QLabel* caption(QWidget* parent, const QString& name, int y, const QString& text) {
    return screen_parts::label(parent, name, QRect(16, y, 150, 24), text,
                               {QFont(QStringLiteral("Tahoma"), 10), QColor(0x20, 0x30, 0x60)});
}

QLineEdit* field(QWidget* parent, const QString& name, int y, int width = 420) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(170, y, width, 24);
    edit->setFont(QFont(QStringLiteral("Tahoma"), 10));
    return edit;
}

} // namespace

NoticeSettingsScreen::NoticeSettingsScreen(AppContext& ctx, QWidget* opener)
    : DialogScreen(ctx, opener, QStringLiteral("frmAvvisi"), QStringLiteral(" Vestrano 3.0 - Avvisi delle scadenze"),
                   Window::FixedCentred, screen_sizes::kListWindow) {
    // The frame supplies the info line, the status hints, the working area and the help button
    // used below; m_info later shows results and goes back to kIdleHint.
    const ToolFrame frame = buildToolFrame(this, kIdleHint, 820);
    m_info = frame.info;
    StatusHints* hints = frame.hints;

    auto* saveButton = screen_parts::pictureButton(this, QStringLiteral("cmdSalva"), QRect(20, 20, 190, 36),
                                                   art::buttonPicture(QSize(190, 36), QStringLiteral("Salva")),
                                                   QStringLiteral("Salva"));
    m_testButton = screen_parts::pictureButton(this, QStringLiteral("cmdProva"), QRect(220, 20, 190, 36),
                                               art::buttonPicture(QSize(190, 36), QStringLiteral("Invia prova")),
                                               QStringLiteral("Invia prova"));
    reachByKeyboard({saveButton, m_testButton});
    hints->add(saveButton, QStringLiteral("Salva le impostazioni della posta; la password va nel portachiavi."));
    hints->add(m_testButton, QStringLiteral("Invia subito un messaggio di prova ai destinatari."));

    QWidget* work = frame.work;
    m_switch = new QCheckBox(QStringLiteral("Avvisami anche a programma chiuso"), work);
    m_switch->setObjectName(QStringLiteral("chkAvvisi"));
    m_switch->setGeometry(16, 12, 600, 26);
    m_switch->setFont(QFont(QStringLiteral("Tahoma"), 11, QFont::Bold));
    // The box shows what the files on disk say for this user, so a switch made elsewhere is
    // reflected here.
    m_switch->setChecked(notice_switch::isOn(notice_switch::Places::forThisUser()));
    auto* about = screen_parts::label(
        work, QStringLiteral("lblAvvisi"), QRect(40, 40, 780, 44),
        QStringLiteral(
            "All'accesso al desktop e ogni giorno alle 9 un avviso elenca le scadenze e le manutenzioni "
            "superate o vicine, ognuna una volta al giorno; \"Apri Vestrano\" nell'avviso apre il programma. "
            "Vale solo per l'utente di questo computer che lo attiva."),
        {QFont(QStringLiteral("Tahoma"), 9), QColor(0x20, 0x30, 0x60)});
    about->setWordWrap(true);
    hints->add(m_switch, QStringLiteral("Attiva o disattiva gli avvisi all'accesso e il controllo giornaliero."));

    screen_parts::label(work, QStringLiteral("lblPosta"), QRect(16, 100, 600, 24),
                        QStringLiteral("Riepilogo per posta elettronica (vestrano --notify --email)"),
                        {QFont(QStringLiteral("Tahoma"), 11, QFont::Bold), QColor(0x20, 0x30, 0x60)});
    // A missing settings file or an empty path leaves every field at its default.
    const MailSettings stored = MailSettings::load(ctx.settingsFile);
    caption(work, QStringLiteral("lblServer"), 134, QStringLiteral("Server SMTP"));
    m_host = field(work, QStringLiteral("txtServer"), 134);
    m_host->setText(stored.host);
    caption(work, QStringLiteral("lblPorta"), 166, QStringLiteral("Porta"));
    m_port = new QSpinBox(work);
    m_port->setObjectName(QStringLiteral("txtPorta"));
    m_port->setGeometry(170, 166, 90, 24);
    m_port->setRange(1, 65535);
    m_port->setValue(stored.port);
    m_security = new QComboBox(work);
    m_security->setObjectName(QStringLiteral("cboSicurezza"));
    m_security->setGeometry(280, 166, 310, 24);
    m_security->addItems({QStringLiteral("STARTTLS"), QStringLiteral("TLS"),
                          QStringLiteral("Nessuna (solo per un server della rete locale)")});
    // The cast relies on the enum order matching the rows added just above.
    m_security->setCurrentIndex(int(stored.security));
    // activated fires only when the user picks a row, not on setCurrentIndex above, so the stored
    // port survives opening the window, while a new choice replaces it with that mode's usual
    // port, e.g. TLS sets 465.
    connect(m_security, &QComboBox::activated, this, [this](int index) { m_port->setValue(kDefaultPorts[index]); });
    caption(work, QStringLiteral("lblUtente"), 198, QStringLiteral("Utente"));
    m_user = field(work, QStringLiteral("txtUtente"), 198);
    m_user->setText(stored.user);
    caption(work, QStringLiteral("lblPassword"), 230, QStringLiteral("Password"));
    // The field starts empty even when a password is kept, because the kept password is never read
    // back into the window.
    m_password = field(work, QStringLiteral("txtPassword"), 230);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("lasciare vuoto per non cambiarla"));
    caption(work, QStringLiteral("lblMittente"), 262, QStringLiteral("Mittente"));
    m_sender = field(work, QStringLiteral("txtMittente"), 262);
    m_sender->setText(stored.sender);
    caption(work, QStringLiteral("lblDestinatari"), 294, QStringLiteral("Destinatari"));
    m_recipients = field(work, QStringLiteral("txtDestinatari"), 294, 620);
    m_recipients->setText(stored.recipients.join(QStringLiteral(", ")));
    auto* note = screen_parts::label(
        work, QStringLiteral("lblNotaPassword"), QRect(16, 334, 800, 44),
        QStringLiteral("La password è conservata nel portachiavi del desktop, non in un file. Gli indirizzi dei "
                       "destinatari si separano con una virgola."),
        {QFont(QStringLiteral("Tahoma"), 9), QColor(0x20, 0x30, 0x60)});
    note->setWordWrap(true);
    hints->add(m_host, QStringLiteral("Il nome del server di posta in uscita, per esempio smtp.esempio.it."));
    hints->add(m_recipients, QStringLiteral("A chi inviare il riepilogo, separati da una virgola."));

    // clicked rather than toggled, so the setChecked calls made in code never run switchNotices
    // again.
    connect(m_switch, &QCheckBox::clicked, this, [this](bool on) { switchNotices(on); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(m_testButton, &QPushButton::clicked, this, [this] { sendTest(); });
    connect(frame.help, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, help::Topic::Notices); });
}

NoticeSettingsScreen* NoticeSettingsScreen::open(AppContext& ctx, QWidget* opener) {
    auto* screen = new NoticeSettingsScreen(ctx, opener);
    screen->present();
    return screen;
}

void NoticeSettingsScreen::switchNotices(bool on) {
    const notice_switch::Places places = notice_switch::Places::forThisUser();
    const notice_switch::Outcome outcome = on ? notice_switch::switchOn(places, QCoreApplication::applicationFilePath(),
                                                                        m_ctx.programDir, m_ctx.database)
                                              : notice_switch::switchOff(places);
    // Nothing was switched, so the box goes back to its previous state before the error is shown.
    if (!outcome.done) {
        m_switch->setChecked(!on);
        m_ctx.dialogs->notice(this, NoticeKind::Error, outcome.error);
        return;
    }
    // The daily part is installed only when a packaged timer was found, so "on" may mean the
    // autostart entry alone, which the last message says.
    if (!on)
        m_info->setText(QStringLiteral("Avvisi a programma chiuso disattivati."));
    else if (outcome.timerInstalled)
        m_info->setText(QStringLiteral("Avvisi attivati: dal prossimo accesso al desktop, e ogni giorno."));
    else
        m_info->setText(QStringLiteral("Avvisi attivati all'accesso al desktop (il controllo giornaliero non è "
                                       "installato)."));
}

// Host, user and sender are trimmed, and recipients are split as in the settings file. When
// nullopt comes back the warning has already been shown, and the caller only has to stop.
std::optional<MailSettings> NoticeSettingsScreen::typedSettings() {
    MailSettings s;
    s.host = m_host->text().trimmed();
    s.port = m_port->value();
    s.security = MailSettings::Security(m_security->currentIndex());
    s.user = m_user->text().trimmed();
    s.sender = m_sender->text().trimmed();
    s.recipients = MailSettings::splitRecipients(m_recipients->text());
    if (const QString problem = s.problem(); !problem.isEmpty()) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, problem);
        return std::nullopt;
    }
    return s;
}

void NoticeSettingsScreen::save() {
    const std::optional<MailSettings> settings = typedSettings();
    if (!settings)
        return;
    // The settings file is written before the keyring, so a keyring failure leaves the new
    // settings saved and the typed password still in the field for another try.
    if (!settings->save(m_ctx.settingsFile)) {
        m_ctx.dialogs->notice(this, NoticeKind::Error,
                              QStringLiteral("Impossibile salvare le impostazioni della posta."));
        return;
    }
    // An empty field leaves any kept password untouched.
    if (!m_password->text().isEmpty()) {
        if (const QString error = mail_keyring::keep(*settings, m_password->text()); !error.isEmpty()) {
            m_ctx.dialogs->notice(this, NoticeKind::Warning, error);
            return;
        }
        // Cleared only after the keyring has taken it.
        m_password->clear();
    }
    m_info->setText(QStringLiteral("Impostazioni della posta salvate."));
}

void NoticeSettingsScreen::sendTest() {
    const std::optional<MailSettings> settings = typedSettings();
    // A second click while a send is running does nothing; the button is also disabled below.
    if (!settings || m_sending)
        return;
    QString password = m_password->text();
    // A typed password wins; otherwise the keyring is asked only when a user name is set, since an
    // empty user means no sign-in. An empty lookup error means the keyring answered but holds
    // nothing for this server and user.
    if (password.isEmpty() && !settings->user.isEmpty()) {
        const mail_keyring::Lookup lookup = mail_keyring::find(*settings);
        if (!lookup.password) {
            m_ctx.dialogs->notice(this, NoticeKind::Warning,
                                  lookup.error.isEmpty()
                                      ? QStringLiteral("Scrivere la password della posta: nel portachiavi non c'è.")
                                      : lookup.error);
            return;
        }
        password = *lookup.password;
    }
    const QByteArray message = mail_digest::message(*settings, QStringLiteral("Vestrano: messaggio di prova"),
                                                    mail_digest::testText(), m_ctx.clock->now());
    m_sending = true;
    m_testButton->setEnabled(false);
    m_info->setText(QStringLiteral("Invio del messaggio di prova..."));
    // A server that does not answer takes many seconds: the window stays alive meanwhile.
    auto result = std::make_shared<QString>();
    QThread* worker = QThread::create(
        [result, s = *settings, password, message] { *result = smtp_sender::send(s, password, message); });
    // The thread object deletes itself once finished, whatever happens to the window.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With this as context, the handler runs in the window's thread and is dropped if the window
    // is gone before the send ends; an empty result means the send went through, and the
    // recipients are captured for the message that says so.
    connect(worker, &QThread::finished, this, [this, result, to = settings->recipients] {
        m_sending = false;
        m_testButton->setEnabled(true);
        m_info->setText(kIdleHint);
        if (result->isEmpty())
            m_ctx.dialogs->notice(
                this, NoticeKind::Information,
                QStringLiteral("Messaggio di prova inviato a %1.").arg(to.join(QStringLiteral(", "))));
        else
            m_ctx.dialogs->notice(this, NoticeKind::Error, *result);
        // Emitted on success and on failure alike, after the notice.
        emit testSent();
    });
    worker->start();
}
