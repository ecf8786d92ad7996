/*
 * Tells a database address from a folder, checks whether an address carries a password, and puts a
 * folder path in a standard form. It then opens a PgStorage or a FileStorage to match.
 */
#include "storage/storage_location.h"

#include "storage/file_storage.h"
#include "storage/pg_storage.h"

#include <QDir>

#include <QRegularExpression>
#include <libpq-fe.h>

namespace storage_location {

bool isDatabase(const QString& location) {
    // A key=value string starts with a keyword ("service=parco", "host=db dbname=parco"); a folder
    // whose name holds '=' does not.
    static const QRegularExpression keyValue(QStringLiteral("^\\s*[a-z_]+\\s*="));
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://")) ||
           keyValue.match(location).hasMatch();
}

bool holdsPassword(const QString& location) {
    if (!isDatabase(location))
        return false;
    const QByteArray utf8 = location.toUtf8();
    char* error = nullptr;
    // libpq parses both the URL and the key=value forms. If parsing fails it returns null with a
    // message to free, and the address is then taken to hold no password.
    PQconninfoOption* options = PQconninfoParse(utf8.constData(), &error);
    if (!options) {
        PQfreemem(error);
        return false;
    }
    bool found = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        found = found || (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val);
    PQconninfoFree(options);
    return found;
}

QString normalized(const QString& location) {
    if (isDatabase(location))
        return location;
    // A relative folder is resolved against the current directory. For example, "data" run from
    // /home/u becomes "/home/u/data/".
    QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(location));
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

std::unique_ptr<Storage> open(const QString& location) {
    if (isDatabase(location))
        return std::make_unique<PgStorage>(location);
    return std::make_unique<FileStorage>(normalized(location));
}

} // namespace storage_location
