/*
 * Reads and writes the mail settings in the Posta group of an INI file and checks them before use.
 * load and save use the same keys, with security written as "starttls", "tls" or "nessuna" by
 * securityName and read back by the chain in load. The password is never among these keys. problem
 * is the check callers run before saving or sending.
 */
#include "notify/mail_settings.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("Posta");

QString securityName(MailSettings::Security security) {
    switch (security) {
    case MailSettings::Security::Tls:
        return QStringLiteral("tls");
    case MailSettings::Security::None:
        return QStringLiteral("nessuna");
    case MailSettings::Security::StartTls:
        // StartTls leaves the switch, so the final return serves it and any value outside the
        // three names.
        break;
    }
    return QStringLiteral("starttls");
}

// An address as a mail header and the SMTP envelope take it: no blanks, no angle brackets.
bool isAddress(const QString& address) {
    static const QRegularExpression shape(QStringLiteral("^[^@\\s<>,;\"]+@[^@\\s<>,;\"]+$"));
    return shape.match(address).hasMatch();
}

} // namespace

MailSettings MailSettings::load(const QString& settingsFile) {
    MailSettings s;
    // An empty path gives the defaults (port 587, STARTTLS) without touching any file.
    if (settingsFile.isEmpty())
        return s;
    QSettings file(settingsFile, QSettings::IniFormat);
    file.beginGroup(kGroup);
    s.host = file.value(QStringLiteral("server")).toString();
    s.port = file.value(QStringLiteral("porta"), 587).toInt();
    const QString security = file.value(QStringLiteral("sicurezza")).toString();
    // Any other word, or none, falls back to STARTTLS.
    s.security = security == QLatin1String("tls")       ? Security::Tls
                 : security == QLatin1String("nessuna") ? Security::None
                                                        : Security::StartTls;
    s.user = file.value(QStringLiteral("utente")).toString();
    s.sender = file.value(QStringLiteral("mittente")).toString();
    s.recipients = splitRecipients(file.value(QStringLiteral("destinatari")).toString());
    return s;
}

bool MailSettings::save(const QString& settingsFile) const {
    if (settingsFile.isEmpty())
        return false;
    QSettings file(settingsFile, QSettings::IniFormat);
    file.beginGroup(kGroup);
    file.setValue(QStringLiteral("server"), host);
    file.setValue(QStringLiteral("porta"), port);
    file.setValue(QStringLiteral("sicurezza"), securityName(security));
    file.setValue(QStringLiteral("utente"), user);
    file.setValue(QStringLiteral("mittente"), sender);
    file.setValue(QStringLiteral("destinatari"), recipients.join(QStringLiteral(", ")));
    file.endGroup();
    // sync writes at once so that status can report a failed write.
    file.sync();
    return file.status() == QSettings::NoError;
}

QStringList MailSettings::splitRecipients(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString MailSettings::problem() const {
    // Checks run in this order and the first failure is returned, so a bad host hides a bad port;
    // the user is not checked, since an empty one is allowed.
    if (host.trimmed().isEmpty())
        return QStringLiteral("Indicare il server di posta.");
    if (host.contains(QRegularExpression(QStringLiteral("[\\s/@]"))))
        return QStringLiteral("Il nome del server di posta non è valido.");
    if (port < 1 || port > 65535)
        return QStringLiteral("La porta deve essere un numero da 1 a 65535.");
    if (!isAddress(sender))
        return QStringLiteral("L'indirizzo del mittente non è valido.");
    if (recipients.isEmpty())
        return QStringLiteral("Indicare almeno un destinatario.");
    for (const QString& r : recipients)
        if (!isAddress(r))
            return QStringLiteral("L'indirizzo del destinatario %1 non è valido.").arg(r);
    return {};
}
