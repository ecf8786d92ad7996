#pragma once

#include "records/system_errors.h"

#include <QDir>
#include <QString>

// Texts several screens show word for word; kept here so they cannot drift apart.
namespace shared_messages {

// A data file the program cannot open, read or write.
inline QString accessFailure() {
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                          "possedere i privilegi di scrittura nella cartella di installazione del programma.");
}

// Another copy held a data file for longer than a write waits; nothing was written yet.
inline QString anotherCopyWriting() {
    return QStringLiteral("Un'altra copia del programma sta scrivendo nell'archivio e i dati non sono ancora stati "
                          "salvati.\r\n\r\nRiprovare?");
}

// The data folder is gone or out of reach (a network share lost, a disk unplugged).
inline QString dataFolderUnreachable(const QString& folder) {
    return QStringLiteral("Attenzione: la cartella dei dati %1 non è più raggiungibile.\n\r\n\rSe si trova in rete o "
                          "su un disco esterno, accertarsi che sia collegata e riprovare.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

// A data file of `programDir` that could not be opened, read or written: the folder gone is
// told as such, not as missing permissions. When the system gave a reason (`systemError`, an
// errno value; a full disk), it follows on a line of its own.
inline QString accessFailureIn(const QString& programDir, int systemError = 0) {
    if (system_errors::folderUnreachable(programDir))
        return dataFolderUnreachable(programDir);
    if (systemError == 0)
        return accessFailure();
    return accessFailure() + QStringLiteral("\n\r\n\rMotivo: %1.").arg(system_errors::reason(systemError));
}

// A record file that holds no record to show.
inline QString emptyFile() {
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

// "1 scheda", "4 schede": a count of cards or entries as the result lists say it.
inline QString cardCount(qsizetype n) {
    return n == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(n);
}

} // namespace shared_messages
