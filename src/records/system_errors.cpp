/*
 * Turns the causes of failures into Italian phrases that complete a user message. An errno number
 * goes through one switch, and a std::error_code reaches that switch only when it belongs to the
 * generic or system category. A QIODevice keeps only the system's text, so that text is first
 * matched back to its number through a table built once from strerror; failing that, the
 * QFileDevice kind of error picks the phrase. folderUnreachable asks stat whether a path still
 * names a folder.
 */
#include "records/system_errors.h"

#include <QFile>
#include <QFileDevice>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace system_errors {

namespace {

// The system's own texts, as Qt passes them on, back to their numbers.
int errnoOf(const QString& text) {
    // Built once, on the first call, because a function-local static is initialised only once. It
    // covers numbers 1 to 255, and the texts are trimmed on both sides, as the lookup trims the
    // device's text. When two numbers share one text, insert keeps the later number. A text that
    // matches none gives 0, which reason(const QIODevice&) takes as "no match".
    static const QHash<QString, int> numbers = [] {
        QHash<QString, int> table;
        for (int e = 1; e < 256; ++e)
            table.insert(QString::fromLocal8Bit(std::strerror(e)).trimmed(), e);
        return table;
    }();
    return numbers.value(text.trimmed(), 0);
}

// Reached only when the device's text matched no errno text, so the phrase can follow only the
// kind of operation that failed.
QString byKind(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("errore di lettura");
    case QFileDevice::WriteError:
        return QStringLiteral("errore di scrittura");
    case QFileDevice::ResourceError:
        return QStringLiteral("risorse del sistema esaurite (spazio su disco o memoria)");
    case QFileDevice::OpenError:
        return QStringLiteral("impossibile aprire il file");
    case QFileDevice::RenameError:
        return QStringLiteral("impossibile dare al file il suo nome");
    case QFileDevice::RemoveError:
        return QStringLiteral("impossibile eliminare il file");
    case QFileDevice::ResizeError:
        return QStringLiteral("impossibile cambiare la lunghezza del file");
    case QFileDevice::PositionError:
        return QStringLiteral("impossibile spostarsi nel file");
    case QFileDevice::CopyError:
        return QStringLiteral("impossibile copiare il file");
    case QFileDevice::PermissionsError:
        return QStringLiteral("impossibile cambiare i permessi del file");
    case QFileDevice::AbortError:
        return QStringLiteral("operazione interrotta");
    case QFileDevice::TimeOutError:
        return QStringLiteral("tempo scaduto");
    // NoError, FatalError and UnspecifiedError say nothing more precise, so they fall through to
    // the generic phrase after the switch.
    case QFileDevice::NoError:
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("errore di lettura o scrittura");
}

} // namespace

// Several numbers share one phrase: ENOSPC and EDQUOT both give "spazio su disco esaurito", and
// the lost-network numbers from ESTALE to ETIMEDOUT all give the unreachable-folder phrase. Any
// number not listed gives "errore di sistema" followed by that number.
QString reason(int errnum) {
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("spazio su disco esaurito");
    case EFBIG:
        return QStringLiteral("spazio su disco esaurito: il file supera la dimensione consentita");
    case EACCES:
    case EPERM:
        return QStringLiteral("accesso negato");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case ENOENT:
        return QStringLiteral("file o cartella inesistente");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EISDIR:
        return QStringLiteral("al posto del file c'è una cartella");
    case EEXIST:
        return QStringLiteral("il file esiste già");
    case ENOTEMPTY:
        return QStringLiteral("la cartella non è vuota");
    case ENAMETOOLONG:
        return QStringLiteral("nome del file troppo lungo");
    case ELOOP:
        return QStringLiteral("troppi collegamenti nel percorso");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso");
    case EXDEV:
        return QStringLiteral("impossibile spostare il file su un altro disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOMEM:
        return QStringLiteral("memoria insufficiente");
    case EAGAIN:
        return QStringLiteral("risorsa momentaneamente non disponibile");
    case EINTR:
        return QStringLiteral("operazione interrotta");
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNRESET:
    case ECONNABORTED:
    case ETIMEDOUT:
        return QStringLiteral("la cartella di rete non è raggiungibile");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("il disco non è collegato");
    default:
        return QStringLiteral("errore di sistema %1").arg(errnum);
    }
}

// Only generic and system codes have their value read as an errno number. A code of any other
// category has its own numbering, so it gets just the bare number.
QString reason(const std::error_code& code) {
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return reason(code.value());
    return QStringLiteral("errore di sistema %1").arg(code.value());
}

// The errno match is tried first because it names the cause (a full disk), whereas the file's kind
// of error only names the operation that failed. A device that is not a QFileDevice and whose text
// matches nothing gets the generic phrase.
QString reason(const QIODevice& device) {
    if (const int e = errnoOf(device.errorString()); e != 0)
        return reason(e);
    if (const auto* file = qobject_cast<const QFileDevice*>(&device))
        return byKind(file->error());
    return QStringLiteral("errore di lettura o scrittura");
}

// Any stat failure (a missing path, a refused permission, a lost share) counts as out of reach,
// and so does a path that names something other than a folder. stat follows links, so a link that
// points to a folder counts as a folder.
bool folderUnreachable(const QString& folder) {
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode);
}

} // namespace system_errors
