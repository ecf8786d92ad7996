/*
 * Turns libzip and system error codes into short Italian reasons for the user, grouping libzip
 * codes by what the user can do about them. Input and output failures prefer the system's own
 * reason when one came with them. Any code not listed falls to a generic internal error.
 */
#include "backup/backup_errors.h"

#include "records/system_errors.h"

#include <zip.h>

#include <cerrno>

namespace backup {

QString systemReason(int errnum) {
    return system_errors::reason(errnum);
}

QString zipReason(int zipCode, int systemCode) {
    switch (zipCode) {
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
        // A systemCode of 0 means no system error came with the failure, so a general wording is
        // used instead.
        return systemCode != 0 ? systemReason(systemCode) : QStringLiteral("errore di lettura o scrittura");
    case ZIP_ER_CRC:
        return QStringLiteral("dati danneggiati (controllo CRC non superato)");
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("il file non è un archivio zip integro");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("l'archivio è diviso in più parti, che non sono gestite");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("l'archivio usa un metodo di compressione non gestito");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("l'archivio è protetto da password");
    case ZIP_ER_NOENT:
        return QStringLiteral("file inesistente");
    case ZIP_ER_EXISTS:
        return QStringLiteral("l'archivio contiene due volte lo stesso nome di file");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memoria insufficiente");
    case ZIP_ER_RDONLY:
        return QStringLiteral("l'archivio è di sola lettura");
    case ZIP_ER_CHANGED:
    case ZIP_ER_DELETED:
    case ZIP_ER_ZIPCLOSED:
    case ZIP_ER_INUSE:
        return QStringLiteral("l'archivio è stato modificato mentre era in uso");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("operazione annullata");
    default:
        // An argument or state the program itself got wrong: never the user's doing.
        return QStringLiteral("errore interno nella gestione dell'archivio");
    }
}

QString zipReason(const zip_error_t* error) {
    auto* e = const_cast<zip_error_t*>(error);
    // The second code is read as an errno only when libzip marks its type as ZIP_ET_SYS; otherwise
    // 0 is passed so that, for example, a zlib code is never read as a system error.
    const int system = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    return zipReason(zip_error_code_zip(e), system);
}

} // namespace backup
