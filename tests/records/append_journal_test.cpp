#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "records/append_journal.h"
#include "records/record_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSize = 1627;
constexpr int kAdded = 4000; // several write blocks, so a kill lands between them
constexpr int kOld = 3;

QByteArray added(int i) {
    QByteArray r = QByteArray::number(i).leftJustified(kSize, '.');
    r[kSize - 1] = '\n';
    return r;
}

QByteArray oldRecords() {
    return QByteArray(kOld * kSize, 'o');
}

// Appends the rows in a child process that is killed with SIGKILL: `atRecord` >= 0 stops it
// while building that record (a kill mid-append), else it is killed `afterMicros` after it starts.
void killedAppend(const QString& path, int atRecord, qint64 afterMicros) {
    int ready[2];
    if (::pipe(ready) != 0)
        qFatal("pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        try {
            RecordFile file(path, kSize);
            (void)!::write(ready[1], "s", 1);
            file.appendAll(kAdded, [&](int i) {
                if (i == atRecord) {
                    (void)!::write(ready[1], "k", 1);
                    ::pause();
                }
                return added(i);
            });
        } catch (...) {
        }
        ::pause(); // finished: wait for the kill like the others
        _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    (void)!::read(ready[0], &c, 1); // started
    if (atRecord >= 0) {
        (void)!::read(ready[0], &c, 1);
    } else {
        QElapsedTimer spin;
        spin.start();
        while (spin.nsecsElapsed() / 1000 < afterMicros) {
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
}

} // namespace

class AppendJournalTest : public QObject {
    Q_OBJECT
private slots:
    void cutBack_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("expected"); // -1: not cut
        // 3 old records of 10 bytes, 5 being added
        QTest::newRow("killed mid-record") << qint64(47) << qint64(30);
        QTest::newRow("killed after the last byte") << qint64(80) << qint64(30);
        QTest::newRow("killed before the first byte") << qint64(30) << qint64(-1);
        QTest::newRow("another copy appended after") << qint64(90) << qint64(-1);
        QTest::newRow("shorter: replaced since") << qint64(20) << qint64(-1);
    }
    void cutBack() {
        QFETCH(qint64, bytes);
        QFETCH(qint64, expected);
        const auto cut = append_journal::cutBackTo(bytes, {3, 5, 10, 0});
        QCOMPARE(cut.value_or(-1), expected);
    }

    // Killed at any moment, an append leaves the file with all its records or none, never a
    // torn one, once the next open (or the next start) has looked at it; appending again then
    // gives exactly one copy.
    void killedAppendIsAllOrNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2026.eur"));
        fixtures::writeFile(path, oldRecords());
        QElapsedTimer whole;
        whole.start();
        {
            RecordFile file(path, kSize);
            file.appendAll(kAdded, added);
        }
        const qint64 fullMicros = whole.nsecsElapsed() / 1000;
        QRandomGenerator random(20261212);
        for (int round = 0; round < 40; ++round) {
            fixtures::writeFile(path, oldRecords());
            const bool aimed = round % 2 == 0;
            killedAppend(path, aimed ? random.bounded(kAdded) : -1, aimed ? 0 : random.bounded(fullMicros + 1));
            if (round % 4 < 2)
                append_journal::repairFolder(dir.path());
            RecordFile file(path, kSize);
            QVERIFY(!append_journal::exists(path));
            const qint64 count = file.count();
            QVERIFY2(count == kOld || count == kOld + kAdded, qPrintable(QString::number(count)));
            if (count == kOld)
                file.appendAll(kAdded, added);
            file.close();
            QByteArray expected = oldRecords();
            for (int i = 0; i < kAdded; ++i)
                expected += added(i);
            QVERIFY2(fixtures::readFile(path) == expected, qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    void noteNeverCutsAFileSwappedInSince() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2026.eur"));
        fixtures::writeFile(path, oldRecords());
        {
            QFile open(path);
            QVERIFY(open.open(QIODevice::ReadWrite));
            append_journal::begin(path, open, {kOld, kAdded, kSize, append_journal::fileIdOf(open)});
        }
        // A restore puts another file of the same folder in its place.
        const QString restored = dir.filePath(QStringLiteral("restored"));
        fixtures::writeFile(restored, oldRecords() + added(0));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(restored, path));
        RecordFile file(path, kSize);
        QCOMPARE(file.count(), kOld + 1);
        QVERIFY(!append_journal::exists(path));
    }
};

VESTRANO_TEST(AppendJournalTest)
#include "append_journal_test.moc"
