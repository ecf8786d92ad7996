/*
 * Stores, reads and clears the mail password through libsecret, keyed by the settings' host and
 * user under one schema. Each call blocks until the Secret Service answers, and each turns a
 * GError into an Italian message through unavailable. find tells "none kept" (no password, no
 * error) apart from "no keyring" (an error), and the settings screen relies on that difference.
 */
#include "notify/mail_keyring.h"

#include "notify/mail_settings.h"

// GLib names a structure field "signals", which Qt defines as a word of its own.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace mail_keyring {
namespace {

// The schema is built once and shared; its attribute list ends with a null name, and the two names
// must match those passed in every call below, or find will not see what keep stored.
const SecretSchema* schema() {
    static const SecretSchema s = {"it.vestrano.Vestrano.Posta",
                                   SECRET_SCHEMA_NONE,
                                   {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"utente", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

// Takes ownership of the error and frees it; with a null error the detail in parentheses is empty.
QString unavailable(GError* error) {
    const QString detail = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return QStringLiteral("Nessun portachiavi del desktop disponibile: la password della posta non si può "
                          "conservare né leggere (%1).")
        .arg(detail);
}

} // namespace

Lookup find(const MailSettings& settings) {
    Lookup lookup;
    GError* error = nullptr;
    const QByteArray server = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "server", server.constData(), "utente",
                                               user.constData(), nullptr);
    // On an error the password stays unset, so the caller shows the message instead of asking for
    // a password.
    if (error) {
        lookup.error = unavailable(error);
        return lookup;
    }
    // The string libsecret returns is copied into a QString, then freed with libsecret's own
    // function.
    if (found) {
        lookup.password = QString::fromUtf8(found);
        secret_password_free(found);
    }
    return lookup;
}

QString keep(const MailSettings& settings, const QString& password) {
    GError* error = nullptr;
    const QByteArray server = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray label = QStringLiteral("Vestrano: posta %1 su %2").arg(settings.user, settings.host).toUtf8();
    const QByteArray secret = password.toUtf8();
    // Filed in the default collection under a label naming user and host, which is what a keyring
    // manager shows.
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(), nullptr,
                               &error, "server", server.constData(), "utente", user.constData(), nullptr);
    return error ? unavailable(error) : QString();
}

QString forget(const MailSettings& settings) {
    GError* error = nullptr;
    const QByteArray server = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    // Only an error makes this return a message; an absent item does not.
    secret_password_clear_sync(schema(), nullptr, &error, "server", server.constData(), "utente", user.constData(),
                               nullptr);
    return error ? unavailable(error) : QString();
}

} // namespace mail_keyring
