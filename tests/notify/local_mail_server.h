#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A mail server of the tests' own on the loopback address (mail_server.py): "plain", "login"
// or "tls".
class LocalMailServer {
public:
    static inline const QString kPython = QStringLiteral("/usr/bin/python3");

    ~LocalMailServer() {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool start(const QString& mode) {
        // The server is a part of the outside world: it keeps the real clock when the suite runs
        // with the clock moved (Python's event loop does not survive libfaketime).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {QStringLiteral("LD_PRELOAD"), QStringLiteral("FAKETIME")})
            environment.remove(name);
        m_process.setProcessEnvironment(environment);
        m_process.start(kPython, {QFINDTESTDATA("notify/mail_server.py"), m_folder.path(), mode});
        if (!m_process.waitForReadyRead(60000))
            return false;
        const QByteArray line = m_process.readLine().trimmed();
        port = line.mid(6).toInt();
        return line.startsWith("ready ") && port > 0;
    }
    // Each message as Python's MIME parser read it.
    QList<QJsonObject> received() const {
        QList<QJsonObject> all;
        for (int n = 1;; ++n) {
            QFile file(m_folder.filePath(QStringLiteral("%1.json").arg(n)));
            if (!file.open(QIODevice::ReadOnly))
                return all;
            all.append(QJsonDocument::fromJson(file.readAll()).object());
        }
    }
    int port = 0;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};
