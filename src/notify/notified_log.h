#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

// What this user was already told today, so that a notice run at login and again by the daily
// timer tells each deadline once a day. It is the user's own, kept in the user's state folder
// and never in the shared data folder: every user of a shared fleet gets the notice.
class NotifiedLog {
public:
    explicit NotifiedLog(QString file) : m_file(std::move(file)) {}

    // $XDG_STATE_HOME/vestrano (~/.local/state/vestrano), one file per data folder and per way
    // of telling ("avvisati" on the desktop, "posta" by e-mail).
    static QString fileFor(const QString& dataDir, const QString& way = QStringLiteral("avvisati"));
    // The same for a fleet in a database, by its address without a password (Storage::describe()).
    static QString fileForDatabase(const QString& address, const QString& way = QStringLiteral("avvisati"));

    // The keys told on `day`; an unreadable or older log tells nothing.
    QSet<QString> notifiedOn(const QDate& day) const;
    // Adds `keys` to those of `day`, forgetting earlier days. False, with the reason, when the
    // log cannot be written.
    bool add(const QDate& day, const QStringList& keys, QString* error = nullptr) const;

private:
    static QString fileForKey(const QByteArray& key, const QString& way);

    QString m_file;
};
