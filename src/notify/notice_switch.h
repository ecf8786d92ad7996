#pragma once

#include <QString>
#include <QStringList>

// "Avvisami anche a programma chiuso": the notices at login (an XDG autostart entry) and every day
// (a systemd user timer). The package installs both switched off for everyone; switching on
// writes this user's own autostart entry and enables the timer for this user only, by the link
// `systemctl --user enable` would make, so it works without a running user manager and takes
// effect at the next login.
namespace notice_switch {

inline constexpr const char* kAutostartName = "it.vestrano.Vestrano-avvisi.desktop";
inline constexpr const char* kServiceName = "vestrano-avvisi.service";
inline constexpr const char* kTimerName = "vestrano-avvisi.timer";

struct Places {
    QString configHome;         // $XDG_CONFIG_HOME, else ~/.config
    QStringList systemUnitDirs; // where the package's user units may be
    static Places forThisUser();
};

bool isOn(const Places& places);

struct Outcome {
    bool done = false;
    QString error;               // in Italian, when not done
    bool timerInstalled = false; // false: only the notice at login (a copy not installed by the package)
};
// `program` is this executable and `dataDir` the fleet the notices are about, or `database` (its
// address without a password) when the fleet is kept there.
Outcome switchOn(const Places& places, const QString& program, const QString& dataDir,
                 const QString& database = QString());
Outcome switchOff(const Places& places);

// The user's autostart entry: the package's, shown, for this program and data folder (and database).
QByteArray autostartEntry(const QString& program, const QString& dataDir, const QString& database = QString());
// One argument of a desktop entry's Exec line, quoted and escaped as the entry format wants.
QString execArgument(const QString& argument);

} // namespace notice_switch
