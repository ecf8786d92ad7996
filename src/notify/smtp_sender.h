#pragma once

#include <QByteArray>
#include <QString>

struct MailSettings;

// Sends one message through the user's mail server (libcurl). The server's certificate is
// always checked against the system's trusted authorities.
namespace smtp_sender {

// Empty when sent; otherwise why not, in Italian.
QString send(const MailSettings& settings, const QString& password, const QByteArray& message);

} // namespace smtp_sender
