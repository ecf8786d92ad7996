/*
 * Keeps a small per-user text file of the notice keys already told on one day: the first line is
 * the ISO day, and each later line is one key. fileFor and fileForDatabase turn a data folder or a
 * database address into a file path under the state folder. notifiedOn reads the keys for a day.
 * add merges new keys into that set and rewrites the whole file, so only the latest day is ever
 * kept.
 */
#include "notify/notified_log.h"

#include "records/whole_file_save.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A log has one line per key under a first line with the day: a few hundred lines at most.
constexpr qint64 kLargestLog = 4 * 1024 * 1024;

} // namespace

QString NotifiedLog::fileFor(const QString& dataDir, const QString& way) {
    // The path is made absolute and cleaned first, so "parco/", "./parco" and the full path of the
    // same folder all share one log.
    return fileForKey(QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath()).toUtf8(), way);
}

QString NotifiedLog::fileForDatabase(const QString& address, const QString& way) {
    // Marked, so no database's address can ever name the same log as a folder's path.
    return fileForKey("database:" + address.toUtf8(), way);
}

QString NotifiedLog::fileForKey(const QByteArray& key, const QString& way) {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored like an unset one, so the log never depends on the
    // current directory.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    // The first 16 hex digits (64 bits) of the key's SHA-256 make up the file name, so a path of
    // any length or character set gives a short, plain name.
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    return state + QStringLiteral("/vestrano/") + way + u'-' + tag + QStringLiteral(".txt");
}

QSet<QString> NotifiedLog::notifiedOn(const QDate& day) const {
    QFile file(m_file);
    if (!QFileInfo(m_file).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.read(kLargestLog)).split(u'\n', Qt::SkipEmptyParts);
    // A log written on an earlier day counts as empty; the next add then overwrites it.
    if (lines.isEmpty() || lines.constFirst() != day.toString(Qt::ISODate))
        return {};
    return QSet<QString>(lines.begin() + 1, lines.end());
}

bool NotifiedLog::add(const QDate& day, const QStringList& keys, QString* error) const {
    QSet<QString> all = notifiedOn(day);
    for (const QString& key : keys)
        all.insert(key);
    // Sorted so that the same keys always produce the same file; the day line is put back on top
    // afterwards.
    QStringList sorted(all.begin(), all.end());
    sorted.sort();
    sorted.prepend(day.toString(Qt::ISODate));
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath())) {
        if (error)
            *error = QStringLiteral("la cartella %1 non si può creare")
                         .arg(QDir::toNativeSeparators(QFileInfo(m_file).absolutePath()));
        return false;
    }
    return saveWholeFile(m_file, (sorted.join(u'\n') + u'\n').toUtf8(), error);
}
