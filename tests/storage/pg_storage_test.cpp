#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "records/file_lock.h"
#include "storage/pg_storage.h"
#include "storage/record_layouts.h"

#include <QTest>

#include <thread>

namespace {

QByteArray card(const QString& targa, const QString& note = QString()) {
    QStringList values(record_layouts::vehicle().fieldCount());
    values[record_layouts::vehicle().indexOf("Targa")] = targa;
    values[record_layouts::vehicle().indexOf("Note")] = note;
    return record_layouts::vehicle().encode(values);
}

QString field(QByteArrayView record, const char* name) {
    return record_layouts::vehicle().decodeField(record, record_layouts::vehicle().indexOf(name));
}

} // namespace

// What only the database backend has: several copies on one server, a server that goes away,
// tables other tools read and write.
class PgStorageTest : public QObject {
    Q_OBJECT

    QString m_url;

private slots:
    void init() {
        VESTRANO_REQUIRE_POSTGRES();
        m_url = ThrowAwayPostgres::instance().freshDatabase();
    }

    void twoCopiesAppendingNeverTakeOneNumber() {
        constexpr int kEach = 150;
        const auto copy = [&](const QString& prefix) {
            PgStorage storage(m_url);
            for (int i = 0; i < kEach; ++i) {
                if (i % 10 == 0)
                    storage.vehicles()->appendAll(3, [&](int k) { return card(prefix + QString::number(i + k)); });
                else
                    storage.vehicles()->append(card(prefix + QString::number(i)));
            }
        };
        PgStorage(m_url).vehicles(); // the schema, before the copies race
        std::thread a(copy, QStringLiteral("A"));
        std::thread b(copy, QStringLiteral("B"));
        a.join();
        b.join();
        PgStorage storage(m_url);
        auto store = storage.vehicles();
        const qint64 expected = 2 * (kEach + (kEach / 10) * 2);
        QCOMPARE(store->count(), expected);
        qint64 n = 0;
        store->scan([&](qint64 id, QByteArrayView) { return id == ++n; });
        QCOMPARE(n, expected);
        QCOMPARE(storage.connection().exec("SELECT count(DISTINCT numero) FROM veicoli").number(0, 0), expected);
    }

    // The other copy's save raises the row's version; the first copy's check sees the change.
    void aCardChangedByAnotherCopyIsNotWrittenOver() {
        PgStorage first(m_url);
        PgStorage second(m_url);
        first.vehicles()->append(card(QStringLiteral("AA000AA")));
        const QByteArray loaded = first.vehicles()->read(1);
        second.vehicles()->update(1, card(QStringLiteral("BB111BB")));
        QVERIFY(!first.vehicles()->updateIfUnchanged(1, card(QStringLiteral("CC222CC")),
                                                     [&](QByteArrayView stored) { return stored == loaded; }));
        QCOMPARE(field(first.vehicles()->read(1), "Targa"), QStringLiteral("BB111BB"));
        QCOMPARE(first.connection().exec("SELECT versione FROM veicoli WHERE numero = 1").number(0, 0), 2);
    }

    void aDroppedConnectionIsToldAndTheNextActionReconnects() {
        PgStorage storage(m_url);
        storage.vehicles()->append(card(QStringLiteral("AA000AA")));
        auto store = storage.vehicles();
        ThrowAwayPostgres::instance().dropConnections(m_url);
        try {
            store->append(card(QStringLiteral("BB111BB")));
            QFAIL("an append on a dropped connection succeeded");
        } catch (const PgError& e) {
            QCOMPARE(e.kind(), PgError::Kind::Lost);
            QVERIFY2(e.reason().startsWith(QStringLiteral("Il collegamento con il database")), qPrintable(e.reason()));
        }
        QCOMPARE(store->append(card(QStringLiteral("CC222CC"))), 2);
        QCOMPARE(field(store->read(2), "Targa"), QStringLiteral("CC222CC"));
    }

    void anUnreachableServerIsToldInItalian() {
        try {
            PgStorage storage(QStringLiteral("postgresql:///fleet?host=/nonexistent-folder&connect_timeout=2"));
            QFAIL("a storage on no server opened");
        } catch (const PgError& e) {
            QCOMPARE(e.kind(), PgError::Kind::Unreachable);
            QVERIFY2(e.reason().startsWith(QStringLiteral("Impossibile collegarsi al database postgresql:///fleet")),
                     qPrintable(e.reason()));
        }
    }

    void aCopyWaitingTooLongForAnotherIsToldItIsBusy() {
        PgStorage storage(m_url);
        storage.vehicles()->append(card(QStringLiteral("AA000AA")));
        PgStorage other(m_url);
        PgConnection::Transaction holding(other.connection());
        other.connection().exec("SELECT * FROM veicoli WHERE numero = 1 FOR UPDATE");
        other.connection().exec("SET LOCAL lock_timeout = '1ms'");
        storage.connection().exec("SET lock_timeout = '200ms'");
        QVERIFY_THROWS_EXCEPTION(FileBusyError, storage.vehicles()->update(1, card(QStringLiteral("BB111BB"))));
    }

    // Tables anyone can query; what other tools write reads back as the files would hold it.
    void theTablesAreReadableAndKeptToTheCodePage() {
        PgStorage storage(m_url);
        storage.vehicles()->append(card(QStringLiteral("AA000AA"), QStringLiteral("Revisione € 45 – ok")));
        PgConnection& sql = storage.connection();
        QCOMPARE(sql.exec("SELECT targa, note FROM veicoli WHERE numero = 1").value(0, 1),
                 QStringLiteral("Revisione € 45 – ok").toUtf8());
        QCOMPARE(sql.exec("SELECT max(versione) FROM versione_schema").number(0, 0), 1);
        sql.exec("UPDATE veicoli SET note = 'Łódź 🚗', targa = '' WHERE numero = 1");
        const QByteArray read = storage.vehicles()->read(1);
        QCOMPARE(field(read, "Note"), QStringLiteral("?ód? ?"));
        QCOMPARE(field(read, "Targa"), QString());
        QVERIFY_THROWS_EXCEPTION(StorageError, sql.exec("UPDATE veicoli SET targa = repeat('x', 13)"));
    }

    void aDatabaseOfANewerProgramIsRefused() {
        PgStorage(m_url).connection().exec("UPDATE versione_schema SET versione = 99");
        try {
            PgStorage storage(m_url);
            QFAIL("a newer database was opened");
        } catch (const PgError& e) {
            QVERIFY2(e.reason().contains(QStringLiteral("versione più recente")), qPrintable(e.reason()));
        }
    }
};

VESTRANO_TEST(PgStorageTest)
#include "pg_storage_test.moc"
