#pragma once

#include "notify/due_notices.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

struct MailSettings;

// The e-mail digest: plain Italian text grouped by vehicle, in a message with the headers a mail
// program needs to show it right (UTF-8 text in quoted-printable, an encoded subject).
namespace mail_digest {

QString subject(const QList<notify::DueNotice>& notices);
QString text(const QList<notify::DueNotice>& notices, const QDate& today);
QString testText();

// The whole message, lines ending in CRLF.
QByteArray message(const MailSettings& settings, const QString& subject, const QString& text, const QDateTime& now);

QByteArray quotedPrintable(const QByteArray& utf8);
// The subject as an RFC 2047 word when it is not plain ASCII.
QByteArray headerText(const QString& text);
// "Sun, 13 Dec 2026 09:00:00 +0100"
QByteArray dateHeader(const QDateTime& now);

} // namespace mail_digest
