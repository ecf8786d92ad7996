/*
 * Tests RecordFile, which keeps fixed-size records in a file at 1-based positions. count() ignores
 * a partial tail, a missing file is created empty, append() writes over a partial tail into the
 * next slot, and readAt and updateAt refuse positions outside 1..count. Other tests check that
 * scan crosses large blocks in order, that a failing write throws RecordFileError and that
 * positions past 32 bits work on a sparse file. The last two tests fork processes: two appenders
 * must not lose or tear records, and a ForeignLock child holding a POSIX write lock must hold back
 * a write until it lets go, with pipes carrying the hand-over.
 */
#include "support/failing_device.h"
#include "support/lock_waiters.h"
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "records/record_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ten bytes a record, so record('a') is ten 'a's and tails such as "z" or "zz" are shorter than
// one record.
constexpr int kSize = 10;

QByteArray record(char c) {
    return QByteArray(kSize, c);
}

// Another process's write lock on a whole file, held until release(): either kind of POSIX
// record lock a program on another machine's share might hold.
class ForeignLock {
public:
    // The child takes a non-blocking lock and sends 'y' or 'n' through ready, then blocks on
    // m_release until release() writes; the parent reads that byte first, so the constructor
    // returns only once the lock is held or refused.
    ForeignLock(const QString& path, bool openFileDescription) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            qFatal("pipe");
        m_child = fork();
        if (m_child == 0) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
            // Zeroed l_start and l_len make the lock cover the file from its start to its end,
            // however far it grows.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // F_SETLK locks belong to the process, F_OFD_SETLK locks to the open file description;
            // both conflict with locks of other processes.
            const int command = openFileDescription ? F_OFD_SETLK : F_SETLK;
            char c = ::fcntl(fd, command, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(m_release[0], &c, 1);
            _exit(0);
        }
        char c = 0;
        // A short read, as when the child dies before writing, counts as not locked.
        m_locked = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~ForeignLock() { release(); }
    bool locked() const { return m_locked; }
    // Writing the byte wakes the child, which exits and so drops its lock; waitpid then makes sure
    // the lock is gone before release() returns. Setting m_child to -1 makes a later call, such as
    // the destructor's, do nothing.
    void release() {
        if (m_child <= 0)
            return;
        (void)!::write(m_release[1], "x", 1);
        waitpid(m_child, nullptr, 0);
        m_child = -1;
        ::close(m_release[0]);
        ::close(m_release[1]);
    }

private:
    pid_t m_child = -1;
    int m_release[2] = {-1, -1};
    bool m_locked = false;
};

} // namespace

class RecordFileTest : public QObject {
    Q_OBJECT
private slots:
    // The count is the size divided by kSize, rounded down: 9 bytes give 0 records, 11 bytes give
    // 1.
    void count_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("records");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("short of one record") << kSize - 1 << 0;
        QTest::newRow("one") << kSize << 1;
        QTest::newRow("one and a byte") << kSize + 1 << 1;
        QTest::newRow("three") << 3 * kSize << 3;
    }
    void count() {
        QFETCH(int, bytes);
        QFETCH(int, records);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.pro"));
        fixtures::writeFile(path, QByteArray(bytes, 'x'));
        RecordFile file(path, kSize);
        QCOMPARE(file.count(), records);
    }

    void missingFile_isCreatedEmpty() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.pro"));
        {
            RecordFile file(path, kSize);
            QCOMPARE(file.count(), 0);
            file.close();
        }
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // A folder stands where the file should go; the constructor must throw and leave the folder in
    // place.
    void unopenablePath_throwsAndReplacesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("taken.pro"));
        QDir().mkpath(path); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(RecordFileError, RecordFile(path, kSize));
        QVERIFY(QFileInfo(path).isDir());
        // A missing folder on the way cannot be created either.
        QVERIFY_THROWS_EXCEPTION(RecordFileError, RecordFile(dir.filePath(QStringLiteral("no/such/f.pro")), kSize));
    }

    // The file holds ten 'a's plus "z", 11 bytes, so count is 1; append returns position 2 and
    // writes from byte 10, over the 'z', leaving exactly 20 bytes.
    void appendOverPartialTail_writesTheNextSlot() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.pro"));
        fixtures::writeFile(path, record('a') + QByteArray("z"));
        RecordFile file(path, kSize);
        QCOMPARE(file.append(record('b')), 2);
        file.close();
        QCOMPARE(fixtures::readFile(path), record('a') + record('b'));
    }

    // Positions start at 1: with three records, 0 and 4 are refused, and the update at 2 is what
    // scan later shows.
    void readUpdateScan() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.pro"));
        fixtures::writeFile(path, record('a') + record('b') + record('c'));
        RecordFile file(path, kSize);
        QCOMPARE(file.readAt(2), record('b'));
        file.updateAt(2, record('B'));
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.readAt(4));
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.readAt(0));
        QByteArray seen;
        QList<int> positions;
        file.scan([&](qint64 p, QByteArrayView r) {
            positions.append(p);
            seen += r.toByteArray();
            return true;
        });
        QCOMPARE(positions, (QList<int>{1, 2, 3}));
        QCOMPARE(seen, record('a') + record('B') + record('c'));
    }

    void scan_crossesBlockBoundaries() {
        // Large records so the scan needs several blocks.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.pro"));
        // Nine records of 1048583 bytes each, about 9 MiB; each begins with its own letter, so the
        // string "abcdefghi" shows that every record was seen once, in file order.
        const int size = 1024 * 1024 + 7;
        QByteArray bytes;
        for (int i = 0; i < 9; ++i)
            bytes += QByteArray(size, static_cast<char>('a' + i));
        fixtures::writeFile(path, bytes);
        RecordFile file(path, size);
        QString firsts;
        file.scan([&](qint64, QByteArrayView r) {
            firsts += QLatin1Char(r.front());
            return true;
        });
        QCOMPARE(firsts, QStringLiteral("abcdefghi"));
    }

    // The device is built with kSize + 3, 13 bytes: the first 10-byte append returns position 1,
    // and the second, which would reach byte 20, must throw.
    void failingWrite_throws() {
        auto device = std::make_unique<FailingDevice>(kSize + 3);
        RecordFile file(std::move(device), kSize);
        QCOMPARE(file.append(record('a')), 1);
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.append(record('b')));
    }

    // Each of two forked children opens, appends and closes 300 times; the file must end with 600
    // whole records, 300 of each letter, and every 10-byte slot holding a single letter.
    void twoProcessesAppending_loseNoRecord() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.pro"));
        constexpr int kEach = 300;
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            if (children[c] == 0) {
                try {
                    for (int i = 0; i < kEach; ++i) {
                        RecordFile file(path, kSize); // one event per append, as the screens do
                        file.append(record(c == 0 ? 'x' : 'y'));
                        file.close();
                    }
                } catch (...) {
                    // A child exits with 1 if any RecordFile call threw, so the parent's
                    // WEXITSTATUS check catches a failed append.
                    _exit(1);
                }
                _exit(0);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QByteArray bytes = fixtures::readFile(path);
        QCOMPARE(bytes.size(), 2 * kEach * kSize);
        QCOMPARE(bytes.count('x'), kEach * kSize);
        QCOMPARE(bytes.count('y'), kEach * kSize);
        for (qsizetype at = 0; at < bytes.size(); at += kSize) // no record torn by the other
            QCOMPARE(bytes.mid(at, kSize), QByteArray(kSize, bytes.at(at)));
    }

    // The file holds two records and a 2-byte tail; position 3 lies on that tail and must still be
    // refused. 2^33 cut to 32 bits would be 0, so this row also fails if the position is narrowed
    // on the way.
    void update_refusesAPositionPastTheEnd_data() {
        QTest::addColumn<qint64>("position");
        QTest::newRow("just past the last record") << qint64(3);
        QTest::newRow("over the partial tail and beyond") << qint64(7);
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("past 32 bits") << (qint64(1) << 33);
    }
    void update_refusesAPositionPastTheEnd() {
        QFETCH(qint64, position);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.pro"));
        const QByteArray before = record('a') + record('b') + QByteArray("zz");
        fixtures::writeFile(path, before);
        RecordFile file(path, kSize);
        QVERIFY_THROWS_EXCEPTION(RecordFileError, file.updateAt(position, record('X')));
        file.close();
        // A refused update leaves the file byte for byte as it was, tail included.
        QCOMPARE(fixtures::readFile(path), before);
    }

    // The predicate sees the stored record: at 1 it holds 'a', so nothing is written and false
    // comes back; at 2 it holds 'b', so 'Y' goes in.
    void updateIfUnchanged_writesOnlyOverWhatWasExpected() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.pro"));
        fixtures::writeFile(path, record('a') + record('b'));
        RecordFile file(path, kSize);
        const auto storedIsB = [](QByteArrayView stored) { return stored == record('b'); };
        QVERIFY(!file.updateIfUnchanged(1, record('X'), storedIsB));
        QVERIFY(file.updateIfUnchanged(2, record('Y'), storedIsB));
        file.close();
        QCOMPARE(fixtures::readFile(path), record('a') + record('Y'));
    }

    // A sparse file of more than 2^31 one-byte... two-byte records: nothing on the way counts in 32 bits.
    void positionsPast32Bits() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.pro"));
        // 2^31 + 5 records of 2 bytes make a file of 4294967306 bytes, past both 2^31 and 2^32;
        // resize() leaves it sparse, and the test is skipped where the file system refuses.
        const qint64 records = (qint64(1) << 31) + 5;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (!f.resize(records * 2))
                QSKIP("no room for a sparse file here");
        }
        RecordFile file(path, 2);
        QCOMPARE(file.count(), records);
        file.updateAt(records, QByteArray("up"));
        QCOMPARE(file.readAt(records), QByteArray("up"));
        // The appended record lands at records + 1, and the file grows by exactly one record.
        QCOMPARE(file.append(QByteArray("ap")), records + 1);
        QCOMPARE(file.readAt(records + 1), QByteArray("ap"));
        file.close();
        QCOMPARE(QFileInfo(path).size(), (records + 1) * 2);
    }

    // Each lock kind is tried against both an append and an update.
    void lockOfAnotherProcess_holdsTheWriteBack_data() {
        QTest::addColumn<bool>("openFileDescription");
        QTest::addColumn<bool>("update");
        QTest::newRow("open file description lock, append") << true << false;
        QTest::newRow("open file description lock, update") << true << true;
        QTest::newRow("process record lock, append") << false << false;
        QTest::newRow("process record lock, update") << false << true;
    }
    void lockOfAnotherProcess_holdsTheWriteBack() {
        QFETCH(bool, openFileDescription);
        QFETCH(bool, update);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.pro"));
        fixtures::writeFile(path, record('a'));
        ForeignLock lock(path, openFileDescription);
        QVERIFY(lock.locked());
        // The write runs in a child of its own, so a lock that holds cannot hang the test. The
        // child holds the pipe's write end: it closes when the child is done.
        int finished[2];
        QCOMPARE(::pipe(finished), 0);
        const LockWaitSignal lockWait;
        const pid_t writer = fork();
        if (writer == 0) {
            ::close(finished[0]);
            try {
                RecordFile file(path, kSize);
                if (update)
                    file.updateAt(1, record('u'));
                else
                    file.append(record('n'));
                file.close();
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        ::close(finished[1]);
        const bool waited = lockWait.waitForLockWait(finished[0]);
        ::close(finished[0]);
        QVERIFY(waited);
        int status = 0;
        // WNOHANG returning 0 means the writer has not exited: it is held by the lock, and the
        // file still holds only the first record.
        QCOMPARE(waitpid(writer, &status, WNOHANG), 0); // still waiting for the lock
        QCOMPARE(fixtures::readFile(path), record('a'));
        lock.release();
        // Once the lock is released the writer must finish with exit code 0, and its write must
        // then be in the file.
        QCOMPARE(waitpid(writer, &status, 0), writer);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(fixtures::readFile(path), update ? record('u') : record('a') + record('n'));
    }
};

VESTRANO_TEST(RecordFileTest)
#include "record_file_test.moc"
