#pragma once

#include <QString>
#include <QStringList>

// The mail server the digest goes through, kept in the user's own settings file (the password
// is not here: it is in the desktop's keyring).
struct MailSettings {
    enum class Security { StartTls, Tls, None };

    QString host;
    int port = 587;
    Security security = Security::StartTls;
    QString user; // empty: the server takes mail without signing in
    QString sender;
    QStringList recipients;

    bool isSet() const { return !host.isEmpty() && !sender.isEmpty() && !recipients.isEmpty(); }

    static MailSettings load(const QString& settingsFile);
    bool save(const QString& settingsFile) const;

    // "a@b.it, c@d.it" or one per line; blanks dropped.
    static QStringList splitRecipients(const QString& text);
    // What is wrong with the settings, in Italian; empty when they can be used.
    QString problem() const;
};
