/*
 * Builds the e-mail digest: the subject from the notice summary, a plain-text body grouped by
 * plate, and a complete message with headers. text and testText produce Unicode text. message then
 * turns it into bytes, encoding the subject with headerText, the date with dateHeader and the body
 * with quotedPrintable, so callers pass finished QStrings and never encode anything themselves.
 * Every line of the returned message ends in CRLF.
 */
#include "notify/mail_digest.h"

#include "notify/mail_settings.h"

#include <QLocale>
#include <QTimeZone>
#include <QUuid>

namespace mail_digest {
namespace {

// True when every character is printable 7-bit ASCII (32 to 126) or a newline; any other
// character, a tab or carriage return included, sends the subject through encoded words.
bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != u'\n'))
            return false;
    return true;
}

} // namespace

QString subject(const QList<notify::DueNotice>& notices) {
    return notify::summary(notices);
}

QString text(const QList<notify::DueNotice>& notices, const QDate& today) {
    QString out = QStringLiteral("Scadenze e manutenzioni del parco automezzi superate o vicine al %1.\n")
                      .arg(today.toString(QStringLiteral("dd/MM/yyyy")));
    // One block per vehicle, in the order of its most urgent item.
    QStringList plates;
    for (const notify::DueNotice& n : notices)
        if (!plates.contains(n.plate))
            plates.append(n.plate);
    for (const QString& plate : plates) {
        out += u'\n' + plate + u'\n';
        for (const notify::DueNotice& n : notices)
            if (n.plate == plate)
                out += QStringLiteral("  - ") + n.what + u'\n';
    }
    out += QStringLiteral("\n-- \nMessaggio inviato da Vestrano. Gli avvisi per posta si impostano e si tolgono "
                          "in Vestrano, Avvisi delle scadenze.\n");
    return out;
}

QString testText() {
    return QStringLiteral("Questo è un messaggio di prova di Vestrano: la posta elettronica è impostata bene e il "
                          "riepilogo delle scadenze arriverà a questo indirizzo.\n");
}

// Lines are split on LF, a trailing CR is dropped and each line is re-ended with CRLF. A byte is
// written as itself only when printable and not '='; otherwise it becomes '=' and two upper-case
// hex digits, e.g. 'è' (UTF-8 C3 A8) becomes "=C3=A8".
QByteArray quotedPrintable(const QByteArray& utf8) {
    QByteArray out;
    const QList<QByteArray> lines = utf8.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines.at(l);
        if (line.endsWith('\r'))
            line.chop(1);
        // Splitting "a\nb\n" yields a final empty piece, and skipping it keeps the message from
        // gaining an extra blank line; a text without a final newline still gets CRLF after its
        // last line.
        if (l == lines.size() - 1 && line.isEmpty())
            break; // the text's own last newline
        qsizetype width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line.at(i));
            const bool last = i == line.size() - 1;
            // A blank at the end of a line would be dropped on the way.
            const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
            const QByteArray piece = plain ? QByteArray(1, char(c))
                                           : '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // 75 characters of text plus the "=" of the soft break keep each encoded line within
            // 76 characters; a three-character escape is never cut, since the break goes before
            // the whole piece.
            if (width + piece.size() > 75) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        out += "\r\n";
    }
    return out;
}

QByteArray headerText(const QString& text) {
    if (isAscii(text))
        return text.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QByteArray out;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString next = text.at(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            next += text.at(++i);
        // 45 UTF-8 bytes base64 to 60 characters, which with "=?UTF-8?B?" and "?=" makes a
        // 72-character word; a surrogate pair is taken as one unit so that no character straddles
        // two words, and later words go on continuation lines that start with CRLF and a space.
        if ((chunk + next).toUtf8().size() > 45)
            flush();
        chunk += next;
    }
    flush();
    return out;
}

QByteArray dateHeader(const QDateTime& now) {
    const QLocale c = QLocale::c();
    // Seconds from UTC become signed minutes, e.g. -16200 gives -270, written "-0430"; the C
    // locale keeps day and month names in English whatever the user's language.
    const int offset = now.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60;
    const int minutes = std::abs(offset) % 60;
    return (c.toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + (offset < 0 ? u'-' : u'+') +
            QStringLiteral("%1%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

QByteArray message(const MailSettings& settings, const QString& subject, const QString& text, const QDateTime& now) {
    // The domain after the sender's '@' finishes the Message-ID, whose left part is a new random
    // UUID on each call.
    const QString domain = settings.sender.section(u'@', 1);
    QByteArray m;
    m += "Date: " + dateHeader(now) + "\r\n";
    m += "From: Vestrano <" + settings.sender.toUtf8() + ">\r\n";
    m += "To: " + settings.recipients.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + headerText(subject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain.toUtf8() +
         ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "Auto-Submitted: auto-generated\r\n";
    m += "\r\n";
    m += quotedPrintable(text.toUtf8());
    return m;
}

} // namespace mail_digest
