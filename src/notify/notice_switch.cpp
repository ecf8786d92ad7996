/*
 * Turns the closed-program notices on and off by writing files under the user's config folder. It
 * writes an XDG autostart entry that runs the program with --notify. When a packaged systemd user
 * timer exists, it also writes a link enabling that timer and a drop-in passing the data folder
 * and database to its service. isOn reads the same files back, so the state lives only in them.
 * Every path derives from Places, and failures come back in Outcome as Italian text.
 */
#include "notify/notice_switch.h"

#include "records/whole_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace notice_switch {
namespace {

QString autostartFile(const Places& places) {
    return places.configHome + QStringLiteral("/autostart/") + QLatin1String(kAutostartName);
}

QString userUnitDir(const Places& places) {
    return places.configHome + QStringLiteral("/systemd/user");
}

QString timerLink(const Places& places) {
    // A symlink in timers.target.wants is how systemd enables a user timer, done here without
    // running systemctl.
    return userUnitDir(places) + QStringLiteral("/timers.target.wants/") + QLatin1String(kTimerName);
}

// The data folder for the daily job: a drop-in beside the package's service.
QString dataDirDropIn(const Places& places) {
    return userUnitDir(places) + u'/' + QLatin1String(kServiceName) + QStringLiteral(".d/cartella-dati.conf");
}

QString installedTimer(const Places& places) {
    // The first folder holding the timer file wins, searched in the order listed in forThisUser,
    // from /etc to /usr/lib.
    for (const QString& dir : places.systemUnitDirs) {
        const QString timer = dir + u'/' + QLatin1String(kTimerName);
        if (QFileInfo(timer).isFile())
            return timer;
    }
    return {};
}

// A systemd value in double quotes: backslash and quote escaped, '%' is a specifier.
QString unitQuoted(const QString& value) {
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again;
    // e.g. a folder named 50% dati gives "50%% dati".
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'%', QStringLiteral("%%"));
    return u'"' + escaped + u'"';
}

bool removeFile(const QString& path, QString& error) {
    // QFileInfo::exists follows links, so a dangling link looks absent; checking isSymLink first
    // lets such a link still be removed, and a path already gone counts as removed.
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path))
        return true;
    if (QFile::remove(path))
        return true;
    error = QStringLiteral("Impossibile togliere %1.").arg(QDir::toNativeSeparators(path));
    return false;
}

bool makeFolder(const QString& path, QString& error) {
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(path))
        return true;
    error = QStringLiteral("Impossibile creare la cartella %1.").arg(QDir::toNativeSeparators(path));
    return false;
}

} // namespace

Places Places::forThisUser() {
    Places places;
    places.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used only when set and absolute; otherwise the home folder's .config is
    // used.
    if (places.configHome.isEmpty() || QDir::isRelativePath(places.configHome))
        places.configHome = QDir::homePath() + QStringLiteral("/.config");
    places.systemUnitDirs = {QStringLiteral("/etc/systemd/user"), QStringLiteral("/usr/local/lib/systemd/user"),
                             QStringLiteral("/usr/lib/systemd/user")};
    return places;
}

bool isOn(const Places& places) {
    QFile entry(autostartFile(places));
    // On if the entry can be read, is under 64 KiB and has no line exactly "Hidden=true"; failing
    // that, an enabling link for the timer also counts as on.
    if (entry.open(QIODevice::ReadOnly) && entry.size() < 64 * 1024) {
        const QList<QByteArray> lines = entry.readAll().split('\n');
        if (!lines.contains("Hidden=true"))
            return true;
    }
    return QFileInfo(timerLink(places)).isSymLink();
}

QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted so that it stays one argument, "".
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString value = argument;
    // Inside double quotes, '"', '`', '$' and '\' get a backslash: /home/u/Parco mezzi becomes
    // "/home/u/Parco mezzi", and a\b becomes "a\\b" here, then "a\\\\b" after the doubling below.
    if (quote) {
        QString inner;
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                inner += u'\\';
            inner += c;
        }
        value = u'"' + inner + u'"';
    }
    // The Exec key is itself a string value, where a backslash is escaped once more.
    value.replace(u'\\', QStringLiteral("\\\\"));
    // '%' starts a field code in Exec, so it is doubled.
    value.replace(u'%', QStringLiteral("%%"));
    return value;
}

QByteArray autostartEntry(const QString& program, const QString& dataDir, const QString& database) {
    QStringList arguments{execArgument(program), QStringLiteral("--notify"), QStringLiteral("--data-dir"),
                          execArgument(dataDir)};
    // Without a database the --database option is left out entirely.
    if (!database.isEmpty())
        arguments << QStringLiteral("--database") << execArgument(database);
    const QString exec = arguments.join(u' ');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vestrano, avvisi delle scadenze\n"
                          "Comment=Avvisa all'accesso delle scadenze e delle manutenzioni del parco automezzi\n"
                          "Exec=%1\n"
                          "Icon=it.vestrano.Vestrano\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "Hidden=false\n"
                          "X-GNOME-Autostart-Delay=60\n")
        .arg(exec)
        .toUtf8();
}

Outcome switchOn(const Places& places, const QString& program, const QString& dataDir, const QString& database) {
    Outcome outcome;
    // A newline would end the Exec or Environment line early, so a value holding one is refused
    // before anything is written.
    if (dataDir.contains(u'\n') || program.contains(u'\n') || database.contains(u'\n')) {
        outcome.error = database.contains(u'\n')
                            ? QStringLiteral("L'indirizzo del database non può andare in un avvio automatico.")
                            : QStringLiteral("Il nome della cartella dei dati non può andare in un avvio automatico.");
        return outcome;
    }
    const QString entry = autostartFile(places);
    QString error;
    if (!makeFolder(QFileInfo(entry).absolutePath(), outcome.error))
        return outcome;
    // The autostart entry is written first; if a later timer step fails, the entry stays written
    // and done stays false.
    if (!saveWholeFile(entry, autostartEntry(program, dataDir, database), &error)) {
        outcome.error = QStringLiteral("Impossibile scrivere %1: %2").arg(QDir::toNativeSeparators(entry), error);
        return outcome;
    }
    const QString timer = installedTimer(places);
    if (!timer.isEmpty()) {
        const QString link = timerLink(places);
        const QString dropIn = dataDirDropIn(places);
        // The old link is removed first because QFile::link does not overwrite an existing file.
        if (!makeFolder(QFileInfo(link).absolutePath(), outcome.error) ||
            !makeFolder(QFileInfo(dropIn).absolutePath(), outcome.error) || !removeFile(link, outcome.error))
            return outcome;
        if (!QFile::link(timer, link)) {
            outcome.error = QStringLiteral("Impossibile attivare il controllo giornaliero (%1).")
                                .arg(QDir::toNativeSeparators(link));
            return outcome;
        }
        // The drop-in sets VESTRANO_DATA_DIR, and VESTRANO_DATABASE when one is given, in the
        // service's environment, each whole assignment quoted by unitQuoted.
        QString unit = QStringLiteral("[Service]\nEnvironment=%1\n")
                           .arg(unitQuoted(QStringLiteral("VESTRANO_DATA_DIR=") + dataDir));
        if (!database.isEmpty())
            unit += QStringLiteral("Environment=%1\n").arg(unitQuoted(QStringLiteral("VESTRANO_DATABASE=") + database));
        if (!saveWholeFile(dropIn, unit.toUtf8(), &error)) {
            outcome.error = QStringLiteral("Impossibile scrivere %1: %2").arg(QDir::toNativeSeparators(dropIn), error);
            return outcome;
        }
        outcome.timerInstalled = true;
    }
    // Reached with timerInstalled still false when no packaged timer exists, so the autostart
    // entry alone counts as switched on.
    outcome.done = true;
    return outcome;
}

Outcome switchOff(const Places& places) {
    Outcome outcome;
    // Stops at the first file that cannot be removed; missing files count as removed, so switching
    // off twice succeeds.
    if (!removeFile(autostartFile(places), outcome.error) || !removeFile(timerLink(places), outcome.error) ||
        !removeFile(dataDirDropIn(places), outcome.error))
        return outcome;
    outcome.done = true;
    return outcome;
}

} // namespace notice_switch
