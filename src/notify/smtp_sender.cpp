/*
 * Sends one prepared message over SMTP with libcurl's easy interface. send builds the smtp or
 * smtps URL, the envelope sender and the recipients from MailSettings. It streams the message
 * bytes through readMessage and turns a curl failure into an Italian sentence through explained.
 * An empty result means the server accepted the message.
 */
#include "notify/smtp_sender.h"

#include "notify/mail_settings.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace smtp_sender {
namespace {

// The read cursor for curl: data points to the caller's message, which must outlive the transfer,
// and sent counts the bytes already handed over.
struct Upload {
    const QByteArray* data;
    qsizetype sent = 0;
};

// curl calls this repeatedly with room for size*count bytes, and returning 0 ends the upload. For
// a 70000-byte message and 65536 bytes of room, the calls return 65536, then 4464, then 0.
size_t readMessage(char* buffer, size_t size, size_t count, void* userdata) {
    auto* upload = static_cast<Upload*>(userdata);
    const size_t left = size_t(upload->data->size() - upload->sent);
    const size_t n = std::min(left, size * count);
    std::memcpy(buffer, upload->data->constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

// The common failures get a hint about what to check. Any other code falls back on curl's error
// buffer text, or on curl_easy_strerror when that buffer is empty.
QString explained(CURLcode code, const MailSettings& settings, const char* detail) {
    const QString server = QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Il server di posta %1 non si trova: controllare il nome.").arg(settings.host);
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Il server di posta %1 non risponde: controllare il nome, la porta e la connessione "
                              "alla rete.")
            .arg(server);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Il server di posta ha rifiutato il nome utente o la password.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Il certificato del server di posta %1 non è attendibile: la posta non è stata inviata.")
            .arg(settings.host);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Il collegamento protetto con il server di posta %1 non è riuscito: controllare la "
                              "sicurezza (STARTTLS o TLS) e la porta.")
            .arg(server);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Il server di posta %1 ha chiuso il collegamento.").arg(server);
    default:
        break;
    }
    // The buffer was zeroed before the transfer, so it is empty when curl wrote nothing into it.
    const QString why = detail && *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    return QStringLiteral("Il server di posta non ha accettato il messaggio (%1).").arg(why);
}

} // namespace

QString send(const MailSettings& settings, const QString& password, const QByteArray& message) {
    // The static runs curl_global_init once per process, on the first send. A failed init is
    // remembered, and every later call returns the same message.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        return QStringLiteral("La posta non si può inviare: la libreria di rete non è disponibile.");
    // The handle is released by the unique_ptr on every return path.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return QStringLiteral("La posta non si può inviare: memoria insufficiente.");
    CURL* c = curl.get();

    // Tls means implicit TLS through the smtps scheme; StartTls instead upgrades a plain smtp
    // connection below.
    const bool tls = settings.security == MailSettings::Security::Tls;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(tls ? QStringLiteral("smtps") : QStringLiteral("smtp"), settings.host)
                               .arg(settings.port)
                               .toUtf8();
    const QByteArray from = '<' + settings.sender.toUtf8() + '>';
    const QByteArray user = settings.user.toUtf8();
    const QByteArray secret = password.toUtf8();
    curl_slist* rcpt = nullptr;
    for (const QString& r : settings.recipients)
        rcpt = curl_slist_append(rcpt, ('<' + r.toUtf8() + '>').constData());
    // curl keeps only the pointer to the recipient list, so the list must stay alive until
    // curl_easy_perform returns; the unique_ptr frees it afterwards.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(rcpt, &curl_slist_free_all);

    Upload upload{&message};
    // curl requires the error buffer to be at least CURL_ERROR_SIZE bytes.
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    // NOSIGNAL stops curl from using signals for its timeouts, which cannot be used safely outside
    // the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS is required, never silently skipped: the password must not travel in clear.
    if (settings.security == MailSettings::Security::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // Without a user name no login is attempted, and the password is not passed at all.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, secret.constData());
    }
    const CURLcode code = curl_easy_perform(c);
    return code == CURLE_OK ? QString() : explained(code, settings, detail);
}

} // namespace smtp_sender
