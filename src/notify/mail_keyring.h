#pragma once

#include <QString>

#include <optional>

struct MailSettings;

// The mail password in the desktop's keyring (the Secret Service), filed under the server and
// the user name; never in a file of ours.
namespace mail_keyring {

struct Lookup {
    std::optional<QString> password; // nullopt: none kept, or no keyring
    QString error;                   // in Italian, when the keyring cannot be reached
};
Lookup find(const MailSettings& settings);

// Empty when kept; otherwise why not, in Italian.
QString keep(const MailSettings& settings, const QString& password);
QString forget(const MailSettings& settings);

} // namespace mail_keyring
