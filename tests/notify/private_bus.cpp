/*
 * Starts a dbus-daemon of the tests' own, once per process, and points DBUS_SESSION_BUS_ADDRESS at
 * it, so that later session-bus connections in this process, and the programs it starts, reach
 * that daemon. Its configuration, written to a temporary file named with the process id, lists no
 * service folders and allows every name and message. The daemon is a child of the application
 * object, and a post routine kills it when the application exits.
 */
#include "private_bus.h"

#include "support/record_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

bool usePrivateSessionBus(QString* why) {
    // Holds the address once the daemon is up; a later call finds it set and returns true without
    // starting another daemon.
    static QString address;
    if (!address.isEmpty())
        return true;
    // why must point to a string, because every failing path writes the reason into it.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        *why = QStringLiteral("dbus-daemon is missing");
        return false;
    }
    const QString config = QDir::tempPath() +
                           QStringLiteral("/vestrano-test-bus-%1.conf").arg(QCoreApplication::applicationPid());
    fixtures::writeFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    // Stopped as the application ends.
    static QProcess* bus = nullptr;
    bus = new QProcess(QCoreApplication::instance());
    qAddPostRoutine([] {
        bus->kill();
        bus->waitForFinished();
    });
    bus->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                               QStringLiteral("--print-address=1")});
    // --print-address=1 writes the address to standard output, so the code waits up to twenty
    // seconds for its first line.
    if (!bus->waitForReadyRead(20000)) {
        *why = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus->readAllStandardError());
        return false;
    }
    address = QString::fromUtf8(bus->readLine().trimmed());
    // The daemon has read its configuration by the time it prints its address, so the file can be
    // removed.
    QFile::remove(config);
    // Set only in this process's environment, which QProcess children inherit by default.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    return !address.isEmpty();
}
