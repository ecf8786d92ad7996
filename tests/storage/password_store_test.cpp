#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "storage_backends.h"

#include "storage/storage_location.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kMax = 64 * 1024;

// Stores of different lengths, so that a mix of two could not pass for either.
QByteArray storeOf(int digits) {
    return "[Accesso]\r\nValore=" + QByteArray(digits, 'A') + "\r\n";
}

} // namespace

// The password store one fleet keeps for all its copies, over every backend.
class PasswordStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    std::unique_ptr<Storage> m_storage;

    Storage& storage() {
        QFETCH(int, backend);
        m_scratch = QTemporaryDir();
        m_storage = storageBackends()[std::size_t(backend)].make(m_scratch.path());
        return *m_storage;
    }
    static void addBackends() {
        QTest::addColumn<int>("backend");
        for (std::size_t b = 0; b < storageBackends().size(); ++b)
            QTest::addRow("%s", storageBackends()[b].name) << int(b);
    }

private slots:
    // None at first; seeded only where there is none; replaced whole, every byte as written.
    void readWrittenAndSeeded_data() { addBackends(); }
    void readWrittenAndSeeded() {
        WholeFileStore& store = storage().passwordStore();
        QVERIFY(!store.read(kMax));
        const QByteArray delivered("[Accesso]\r\nValore=54FD055F4243285080D67FE73419\r\n");
        QVERIFY(store.seed(delivered));
        QVERIFY(!store.seed("[Accesso]\r\nValore=00\r\n"));
        QCOMPARE(store.read(kMax), std::optional<QByteArray>(delivered));

        QByteArray everyByte;
        for (int b = 0; b < 256; ++b)
            everyByte.append(char(b));
        store.write(everyByte);
        QCOMPARE(store.read(kMax), std::optional<QByteArray>(everyByte));
        QVERIFY(!store.seed(delivered));
        QVERIFY_THROWS_EXCEPTION(RecordFileError, store.read(255));
    }

    // Copies changing the password at once, killed at any moment: every read, and what stays at
    // the end, is one whole store that was written, never a mix of two nor an empty one.
    void copiesChangingAtOnceLeaveOneWholeStore_data() {
        QTest::addColumn<bool>("database");
        QTest::newRow("files") << false;
        QTest::newRow("postgresql") << true;
    }
    void copiesChangingAtOnceLeaveOneWholeStore() {
        QFETCH(bool, database);
        if (database)
            VESTRANO_REQUIRE_POSTGRES();
        QTemporaryDir folder;
        const QString location = database ? ThrowAwayPostgres::instance().freshDatabase() : folder.path();
        const QList<QByteArray> stores = {storeOf(4), storeOf(40), storeOf(4000)};
        const std::unique_ptr<Storage> here = storage_location::open(location);
        here->passwordStore().write(stores[0]);

        QList<pid_t> copies;
        for (int i = 1; i < stores.size(); ++i) {
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                try {
                    const std::unique_ptr<Storage> copy = storage_location::open(location);
                    for (;;)
                        copy->passwordStore().write(stores[i]);
                } catch (...) {
                }
                ::_exit(1);
            }
            copies.append(pid);
        }
        for (int read = 0; read < 300; ++read) {
            const std::optional<QByteArray> now = here->passwordStore().read(kMax);
            QVERIFY(now && stores.contains(*now));
            if (read == 150)
                ::kill(copies[0], SIGKILL);
        }
        for (pid_t pid : copies) {
            ::kill(pid, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QVERIFY(WIFSIGNALED(status));
        }
        const std::optional<QByteArray> last = storage_location::open(location)->passwordStore().read(kMax);
        QVERIFY(last && stores.contains(*last));
    }
};

VESTRANO_TEST(PasswordStoreTest)
#include "password_store_test.moc"
