#include "support/test_registry.h"

#include "support/record_fixtures.h"

#include "alerts/due_items.h"
#include "alerts/reminder_contents.h"
#include "maintenance/due_maintenance.h"
#include "maintenance/due_summary.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "records/record_file.h"
#include "storage/data_files.h"
#include "storage/file_storage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using V = TSchedaVeicolo;
const QDate kToday(2026, 6, 1);

// Saved as soon as the file system's clock has moved past the records (see waitForClockPast).
due_summary::Settings atOnce() {
    due_summary::Settings s;
    s.settleNanoseconds = 0;
    return s;
}

qint64 changedNs(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return std::max(qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                    qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec);
}

// A summary is only saved once the file system's clock stands past the records' last change (a
// later write must show in their times): waits for the clock to tick on, touching a probe file.
void waitForClockPast(const QString& dir) {
    qint64 last = 0;
    for (const char* name :
         {data_files::kVehicleFileName, data_files::kOdometerFileName, data_files::kMaintenancePlanFileName})
        last = std::max(last, changedNs(dir + QLatin1String(name)));
    const QString probe = dir + QStringLiteral("clock-probe");
    for (;;) {
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1)
            qFatal("probe");
        f.close();
        if (changedNs(probe) > last)
            break;
    }
    QFile::remove(probe);
}

// A fleet with everything the rule meets: readings going back, several on a day, cards without
// readings, items of cards that are gone, removed items, card deadlines with and without an item,
// unreadable dates, items by km only, by months only, both, with and without lead times.
void writeFleet(const QString& dir, quint32 seed, int cards = 60) {
    QRandomGenerator random(seed);
    const auto dateAround = [&](int spread) { return kToday.addDays(random.bounded(-spread, spread)); };
    QList<TSchedaVeicolo> vehicles;
    for (int c = 1; c <= cards; ++c) {
        TSchedaVeicolo v = fixtures::vehicle(QStringLiteral("%1").arg(c));
        v[V::Targa] = QStringLiteral("TG%1XX").arg(c);
        for (V::Field f : {V::ScadRevisione, V::ScadTagliando, V::ScadAssicurazione, V::ScadBollo}) {
            const int pick = int(random.bounded(10));
            v[f] = pick < 6   ? dateAround(40).toString(QStringLiteral("dd/MM/yyyy"))
                   : pick < 8 ? QString()
                   : pick < 9 ? QStringLiteral("31/02/2026")
                              : QStringLiteral("  ");
        }
        vehicles.append(v);
    }
    fixtures::writeVehicles(dir, vehicles);

    OdometerLog log(dir);
    RecordFile readings(log.path(), OdometerReading::layout().recordSize());
    const int readingCount = cards * 6;
    readings.appendAll(readingCount, [&](int i) {
        OdometerReading r;
        r.cardId = i % (cards + 5) + 1; // a few cards that are gone
        r.date = kToday.addDays(-int(random.bounded(0, 500)));
        r.km = random.bounded(0, 80000);
        r.removed = random.bounded(20) == 0;
        return r.encode();
    });
    MaintenancePlan plan(dir);
    RecordFile items(plan.path(), MaintenanceItem::layout().recordSize());
    items.appendAll(cards * 5, [&](int i) {
        MaintenanceItem item;
        item.cardId = random.bounded(30) == 0 ? cards + 3 : i % cards + 1;
        item.plate = QStringLiteral("VECCHIA%1").arg(i % 7);
        item.name = QStringLiteral("Voce %1").arg(random.bounded(12));
        item.everyKm = random.bounded(3) == 0 ? 0 : int(random.bounded(1, 40)) * 1000;
        item.everyMonths = random.bounded(3) == 0 ? 0 : int(random.bounded(1, 30));
        item.leadKm = random.bounded(4) == 0 ? 0 : int(random.bounded(0, 3000));
        item.leadDays = random.bounded(4) == 0 ? 0 : int(random.bounded(0, 45));
        item.lastDate = random.bounded(10) == 0 ? QDate() : kToday.addDays(-int(random.bounded(0, 900)));
        item.lastKm = random.bounded(8) == 0 ? -1 : random.bounded(0, 80000);
        item.firstMonths = random.bounded(5) == 0 ? 48 : 0;
        item.sinceStart = item.firstMonths > 0 && random.bounded(2) == 0;
        item.cardDeadline = random.bounded(3) == 0 ? CardDeadline(random.bounded(1, 5)) : CardDeadline::None;
        item.removed = random.bounded(15) == 0;
        return item.encode();
    });
}

QString rowText(const DueMaintenanceRow& r) {
    const auto n = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
        .arg(r.cardId)
        .arg(r.plate, r.item)
        .arg(r.itemId)
        .arg(int(r.cardDeadline))
        .arg(r.dueDate.toString(Qt::ISODate))
        .arg(r.projected)
        .arg(n(r.kmLeft), n(r.daysLeft))
        .arg(r.overdue);
}

QStringList texts(const QList<DueMaintenanceRow>& rows) {
    QStringList out;
    for (const DueMaintenanceRow& r : rows)
        out.append(rowText(r));
    return out;
}

QStringList cardDeadlineTexts(const alerts::DueList& list) {
    QStringList out;
    for (const alerts::DueItem& i : list.items)
        out.append(QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(i.position)
                       .arg(int(i.kind))
                       .arg(i.date.toString(Qt::ISODate), list.plate(i), list.makeAndModel(i)));
    return out;
}

// What the summary answers equals what the records answer, for each day it serves, with and
// without the card dates no item stands for, and the reminder's card deadlines too.
void compareWithRecords(const QString& dir, const QDate& from, int days) {
    for (int d = 0; d <= days; ++d) {
        const QDate today = from.addDays(d);
        for (const bool cards : {false, true}) {
            due_maintenance::Options options;
            options.cardDeadlines = cards;
            const QStringList expected = texts(due_maintenance::collectDueFromRecords(dir, today, options));
            const QStringList actual = texts(due_summary::collect(dir, today, {options}, atOnce()).rows);
            if (actual != expected) {
                for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
                    if (actual.value(i) != expected.value(i))
                        qWarning().noquote()
                            << today << i << "summary" << actual.value(i) << "records" << expected.value(i);
                QFAIL("the summary and the records disagree");
            }
        }
        RecordFile vehicles(FileStorage::vehiclesPath(dir), V::kRecordSize);
        const alerts::DueList listed = alerts::collectDue(vehicles, today);
        const alerts::ReminderContents reminder = alerts::fromSummary(dir, today);
        QCOMPARE(cardDeadlineTexts(reminder.due), cardDeadlineTexts(listed));
        // The reminder's plan items: those standing for a deadline it lists already are left out.
        QSet<std::pair<qint64, int>> shown;
        for (const alerts::DueItem& i : listed.items)
            shown.insert({i.position, int(i.kind) + 1});
        QList<DueMaintenanceRow> expected = due_maintenance::collectDueFromRecords(dir, today);
        expected.removeIf([&](const DueMaintenanceRow& r) { return shown.contains({r.cardId, int(r.cardDeadline)}); });
        QCOMPARE(texts(reminder.maintenance.rows), texts(expected));
        for (const DueMaintenanceRow& r : reminder.maintenance.rows)
            if (r.cardId <= vehicles.count())
                QCOMPARE(reminder.maintenance.vehicle(r.cardId), deadlines::makeAndModel(vehicles.readAt(r.cardId)));
    }
}

// Runs `writes` in a child killed with SIGKILL after it reported `afterWrites` of them done (it
// may be inside the next one).
void killedAfter(const std::function<void(const std::function<void()>& done)>& writes, int afterWrites) {
    int ready[2];
    if (::pipe(ready) != 0)
        qFatal("pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        try {
            writes([&] { (void)!::write(ready[1], "w", 1); });
        } catch (...) {
        }
        (void)!::write(ready[1], "e", 1);
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    for (int i = 0; i < afterWrites && ::read(ready[0], &c, 1) == 1 && c == 'w'; ++i) {
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
}

} // namespace

class DueSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_data = m_dir.path() + u'/';
        QDir(m_data).removeRecursively();
        QDir().mkpath(m_data);
    }

    void answersAsTheRecordsOnEveryDayItServes() {
        for (const quint32 seed : {1u, 2u, 3u}) {
            init();
            writeFleet(m_data, seed);
            waitForClockPast(m_data);
            due_summary::collect(m_data, kToday, {}, atOnce());
            QVERIFY(due_summary::isCurrent(m_data, kToday));
            compareWithRecords(m_data, kToday.addDays(-20), 20 + due_summary::kHorizonDays);
            QVERIFY(due_summary::isCurrent(m_data, kToday.addDays(due_summary::kHorizonDays)));
            QVERIFY(!due_summary::isCurrent(m_data, kToday.addDays(due_summary::kHorizonDays + 1)));
            compareWithRecords(m_data, kToday.addDays(due_summary::kHorizonDays + 1), 3);
        }
    }

    // Every way the records can change under a saved summary makes it stale.
    void changedRecordsMakeItStale_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("a reading added") << 0;
        QTest::newRow("a plan item changed in place") << 1;
        QTest::newRow("a card's date changed in place") << 2;
        QTest::newRow("the plan put back from a copy") << 3;
        QTest::newRow("changed in place, its time put back") << 4;
        QTest::newRow("the readings removed") << 5;
    }
    void changedRecordsMakeItStale() {
        QFETCH(int, change);
        writeFleet(m_data, 7);
        const QString planPath = MaintenancePlan(m_data).path();
        const QByteArray oldPlan = fixtures::readFile(planPath);
        const QDateTime oldTime = QFileInfo(planPath).lastModified();
        waitForClockPast(m_data);
        due_summary::collect(m_data, kToday, {}, atOnce());
        QVERIFY(due_summary::isCurrent(m_data, kToday));

        MaintenancePlan plan(m_data);
        switch (change) {
        case 0: {
            OdometerReading r;
            r.cardId = 1;
            r.date = kToday;
            r.km = 500000; // every item of card 1 passed
            OdometerLog(m_data).add(r);
            break;
        }
        case 1: {
            std::optional<MaintenanceItem> item = plan.itemAt(1);
            QVERIFY(item);
            MaintenanceItem changed = *item;
            changed.lastDate = kToday.addYears(-5);
            changed.everyMonths = 1;
            QVERIFY(plan.update(changed, *item));
            break;
        }
        case 2: {
            RecordFile vehicles(FileStorage::vehiclesPath(m_data), V::kRecordSize);
            TSchedaVeicolo card = TSchedaVeicolo::decode(vehicles.readAt(2));
            card[V::ScadBollo] = kToday.toString(QStringLiteral("dd/MM/yyyy"));
            vehicles.updateAt(2, card.encode());
            break;
        }
        case 3: {
            MaintenanceItem item = *plan.itemAt(1);
            MaintenanceItem changed = item;
            changed.lastDate = kToday.addYears(-5);
            changed.everyMonths = 1;
            QVERIFY(plan.update(changed, item));
            waitForClockPast(m_data);
            due_summary::collect(m_data, kToday, {}, atOnce());
            QVERIFY(due_summary::isCurrent(m_data, kToday));
            // A restore: the old file under a new name, then renamed over, its old time kept.
            fixtures::writeFile(planPath + QStringLiteral(".restored"), oldPlan);
            QFile restored(planPath + QStringLiteral(".restored"));
            QVERIFY(restored.open(QIODevice::ReadWrite));
            QVERIFY(restored.setFileTime(oldTime, QFileDevice::FileModificationTime));
            restored.close();
            QVERIFY(::rename(QFile::encodeName(restored.fileName()).constData(),
                             QFile::encodeName(planPath).constData()) == 0);
            break;
        }
        case 4: {
            // Changed in place, then its modification time put back to the very one the summary
            // holds (as a sync tool may): the same size, place and time; only the change time moves.
            struct stat before {};
            QCOMPARE(::stat(QFile::encodeName(planPath).constData(), &before), 0);
            MaintenanceItem item = *plan.itemAt(1);
            MaintenanceItem changed = item;
            changed.lastDate = kToday.addYears(-5);
            changed.everyMonths = 1;
            QVERIFY(plan.update(changed, item));
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(planPath).constData(), times, 0), 0);
            break;
        }
        case 5:
            QVERIFY(QFile::remove(OdometerLog(m_data).path()));
            break;
        }
        QVERIFY(!due_summary::isCurrent(m_data, kToday));
        compareWithRecords(m_data, kToday, 2);
    }

    // Records written just before the summary was built may change again within the same tick
    // of the file system's clock without their times showing it: such a summary is not kept.
    void recordsJustWrittenAreNotTrusted() {
        writeFleet(m_data, 11);
        due_summary::Settings wary;
        wary.settleNanoseconds = qint64(3600) * 1'000'000'000;
        const QStringList rows = texts(due_summary::collect(m_data, kToday, {}, wary).rows);
        QVERIFY(!due_summary::isCurrent(m_data, kToday));
        QCOMPARE(rows, texts(due_maintenance::collectDueFromRecords(m_data, kToday)));
    }

    // A summary that is damaged, cut short or not a file at all is built again from the records.
    void damagedSummaryIsBuiltAgain_data() {
        QTest::addColumn<int>("damage");
        QTest::newRow("garbage") << 0;
        QTest::newRow("cut short") << 1;
        QTest::newRow("empty") << 2;
        QTest::newRow("a folder in its place") << 3;
        QTest::newRow("bytes flipped past the header") << 4;
    }
    void damagedSummaryIsBuiltAgain() {
        QFETCH(int, damage);
        writeFleet(m_data, 5);
        waitForClockPast(m_data);
        due_summary::collect(m_data, kToday, {}, atOnce());
        const QString path = m_data + QLatin1String(data_files::kDueSummaryFileName);
        QByteArray bytes = fixtures::readFile(path);
        QVERIFY(bytes.size() > 1000);
        switch (damage) {
        case 0:
            bytes.fill('\xff');
            break;
        case 1:
            bytes.chop(bytes.size() / 3);
            break;
        case 2:
            bytes.clear();
            break;
        case 3:
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkdir(path));
            break;
        case 4:
            for (qsizetype i = 400; i < bytes.size(); i += 97)
                bytes[i] = char(~bytes[i]);
            break;
        }
        if (damage != 3)
            fixtures::writeFile(path, bytes);
        if (damage != 4) // flipped bytes may still look whole; they must only never crash
            compareWithRecords(m_data, kToday, 1);
        else
            due_summary::collect(m_data, kToday, {}, atOnce());
    }

    // Another copy killed between the writes of a change, or while it saves the summary itself,
    // never leaves a summary that answers otherwise than the records.
    void copyKilledBetweenWrites() {
        writeFleet(m_data, 13);
        QRandomGenerator random(13);
        for (int round = 0; round < 12; ++round) {
            waitForClockPast(m_data);
            due_summary::collect(m_data, kToday, {}, atOnce());
            const int stop = int(random.bounded(1, 7));
            killedAfter(
                [&](const std::function<void()>& done) {
                    MaintenancePlan plan(m_data);
                    const qint64 id = 1 + round;
                    const MaintenanceItem item = *plan.itemAt(id);
                    MaintenanceItem changed = item;
                    changed.lastDate = kToday.addDays(-400 - round);
                    plan.update(changed, item);
                    done();
                    OdometerReading r;
                    r.cardId = item.cardId;
                    r.date = kToday;
                    r.km = 90000 + round;
                    OdometerLog(m_data).add(r);
                    done();
                    due_summary::collect(m_data, kToday, {}, atOnce()); // the other copy saves one too
                    done();
                    RecordFile vehicles(FileStorage::vehiclesPath(m_data), V::kRecordSize);
                    TSchedaVeicolo card = TSchedaVeicolo::decode(vehicles.readAt(1 + round % 10));
                    card[V::ScadRevisione] = kToday.addDays(round).toString(QStringLiteral("dd/MM/yyyy"));
                    vehicles.updateAt(1 + round % 10, card.encode());
                    done();
                    waitForClockPast(m_data);
                    due_summary::collect(m_data, kToday, {}, atOnce());
                    done();
                },
                stop);
            compareWithRecords(m_data, kToday, 1);
        }
    }

    // Reading what is due creates nothing in a folder without plans.
    void folderWithoutPlansStaysAsItWas() {
        fixtures::writeVehicles(m_data, {fixtures::vehicle(QStringLiteral("1"))});
        waitForClockPast(m_data);
        due_maintenance::Options options;
        options.cardDeadlines = true;
        due_summary::collect(m_data, kToday, {options}, atOnce());
        QCOMPARE(QDir(m_data).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QLatin1String(data_files::kVehicleFileName)});
    }

private:
    QTemporaryDir m_dir;
    QString m_data;
};

VESTRANO_TEST(DueSummaryTest)
#include "due_summary_test.moc"
