/*
 * Checks the data folder's file table against the features that write those files, and checks how
 * paths are looked up in it. namesAgreeWithTheFeatures compares each listed name and record size
 * with the constant or layout of the feature that owns the file. A rename on either side therefore
 * fails here. kindOf is data-driven: each row pairs a path relative to the folder with the
 * expected Kind as an int and its record size. isKeptFile builds a real folder for every row,
 * because several rows depend on what exists on disk: a subfolder, a file and a link.
 */
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "fuel/fuel_log.h"
#include "history/full_vin.h"
#include "history/vehicle_life.h"
#include "login/password_store.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"
#include "maintenance/service_log.h"
#include "storage/data_files.h"
#include "storage/file_storage.h"
#include "vehicles/attachment_files.h"
#include "vehicles/vehicle_photo.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using data_files::Kind;

class DataFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The features name their files themselves; the list must name the same ones.
    void namesAgreeWithTheFeatures() {
        // With an empty folder, vehiclesPath yields the bare file name, so it can be compared with
        // the listed name.
        QCOMPARE(FileStorage::vehiclesPath(QString()), QLatin1String(data_files::kVehicleFileName));
        QCOMPARE(QLatin1String(data_files::kPasswordStoreName), QLatin1String(PasswordStore::kFileName));
        QCOMPARE(QLatin1String(data_files::kPhotoFolder), QLatin1String(vehicle_photo::kFolder));
        QCOMPARE(QLatin1String(data_files::kAttachmentFolder), QLatin1String(attachment_files::kFolder));
        // The record sizes are checked as well as the names: a layout that grows on one side only
        // would misread every record after the first.
        QCOMPARE(data_files::kVehicleRecordSize, TSchedaVeicolo::kRecordSize);
        QCOMPARE(data_files::kCostRecordSize, TSchedaCosto::kRecordSize);
        QCOMPARE(QLatin1String(data_files::kOdometerFileName), QLatin1String(OdometerReading::kFileName));
        QCOMPARE(QLatin1String(data_files::kMaintenancePlanFileName), QLatin1String(MaintenanceItem::kFileName));
        QCOMPARE(QLatin1String(data_files::kServiceFileName), QLatin1String(ServiceRecord::kFileName));
        QCOMPARE(data_files::kOdometerRecordSize, OdometerReading::layout().recordSize());
        QCOMPARE(data_files::kMaintenancePlanRecordSize, MaintenanceItem::layout().recordSize());
        QCOMPARE(data_files::kServiceRecordSize, ServiceRecord::layout().recordSize());
        QCOMPARE(QLatin1String(data_files::kFuelFileName), QLatin1String(FuelLog::kFileName));
        QCOMPARE(data_files::kFuelRecordSize, FuelEntry::layout().recordSize());
        QCOMPARE(QLatin1String(data_files::kVehicleStateFileName), QLatin1String(VehicleLife::kFileName));
        QCOMPARE(data_files::kVehicleStateRecordSize, VehicleLife::layout().recordSize());
        QCOMPARE(QLatin1String(data_files::kFullVinFileName), QLatin1String(FullVins::kFileName));
        QCOMPARE(data_files::kFullVinRecordSize, FullVins::layout().recordSize());
    }

    // Rows with kind -1 expect no match, and their record size is never checked. Kinds that are
    // not record files, such as photos or backups, expect 0.
    void kindOf_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind"); // -1: not a file the folder keeps
        QTest::addColumn<int>("recordSize");
        QTest::newRow("vehicles") << "Parco_Automezzi.pro" << int(Kind::Vehicles) << 3370;
        QTest::newRow("a year") << "2026.eur" << int(Kind::CostYear) << 1627;
        // Only a four-digit name counts as a year: "2026.eur" matches with records of 1627 bytes,
        // while "26.eur" matches nothing.
        QTest::newRow("not a year") << "26.eur" << -1 << 0;
        QTest::newRow("password store") << "unins000.dll" << int(Kind::PasswordStore) << 0;
        QTest::newRow("photo") << "Autoparco/Scheda_Veicolo_7.jpg" << int(Kind::Photo) << 0;
        QTest::newRow("attachment") << "Documenti_Allegati/libretto.pdf" << int(Kind::Attachment) << 0;
        QTest::newRow("backup") << "Backup/Vestrano_2026-12-12_101010.zip" << int(Kind::Backup) << 0;
        QTest::newRow("an import's journal") << ".vestrano-import-2026.eur.journal" << int(Kind::ImportJournal) << 0;
        QTest::newRow("odometer readings") << "Letture_Km.pro" << int(Kind::OdometerReadings) << 61;
        QTest::newRow("maintenance plan") << "Piano_Manutenzione.pro" << int(Kind::MaintenancePlan) << 152;
        QTest::newRow("services") << "Interventi.pro" << int(Kind::Services) << 393;
        QTest::newRow("fuel log") << "Rifornimenti.pro" << int(Kind::FuelLog) << 97;
        QTest::newRow("vehicle states") << "Stato_Veicoli.pro" << int(Kind::VehicleStates) << 297;
        QTest::newRow("full chassis numbers") << "Telai_Completi.pro" << int(Kind::FullVins) << 65;
        // Only one folder level is recognised under the photo and attachment folders. A nested
        // path, a ".." entry and a folder with no file name all fail to match.
        QTest::newRow("deeper folder") << "Documenti_Allegati/a/b.pdf" << -1 << 0;
        QTest::newRow("dot dot") << "Documenti_Allegati/.." << -1 << 0;
        QTest::newRow("empty name") << "Autoparco/" << -1 << 0;
        QTest::newRow("export") << "Parco_Automezzi.xls" << -1 << 0;
        // Lookup here is case-sensitive, while isKeptFile below accepts "PARCO_AUTOMEZZI.pro".
        QTest::newRow("other case") << "parco_automezzi.PRO" << -1 << 0;
    }
    void kindOf() {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(int, recordSize);
        const auto found = data_files::kindOf(path);
        // found is tested for presence: a miss becomes -1, and the record size is compared only on
        // a hit.
        QCOMPARE(found ? int(found->kind) : -1, kind);
        if (found)
            QCOMPARE(found->recordSize, recordSize);
    }

    // An export aimed at a kept file, however spelled, is recognised; one beside them is not.
    void isKeptFile_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("kept");
        QTest::newRow("register") << "Parco_Automezzi.pro" << true;
        QTest::newRow("year") << "2026.eur" << true;
        QTest::newRow("password store") << "unins000.dll" << true;
        QTest::newRow("through a dot folder") << "Autoparco/../2027.eur" << true;
        QTest::newRow("other case") << "PARCO_AUTOMEZZI.pro" << true;
        QTest::newRow("attachment") << "Documenti_Allegati/x.pdf" << true;
        QTest::newRow("backup") << "Backup/a.zip" << true;
        QTest::newRow("through a link") << "link.xlsx" << true;
        QTest::newRow("maintenance plan") << "piano_manutenzione.PRO" << true;
        QTest::newRow("spreadsheet") << "2026.xlsx" << false;
        QTest::newRow("calendar") << "Scadenze.ics" << false;
        QTest::newRow("missing folder") << "nuova/Parco_Automezzi.pro" << false;
    }
    // Each row gets a fresh temporary folder holding the Autoparco subfolder, an empty register
    // file and a link named link.xlsx that points to the register. The link row passes only
    // because the link resolves to a kept file.
    void isKeptFile() {
        QFETCH(QString, target);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Autoparco")));
        QFile register_(dir.filePath(QStringLiteral("Parco_Automezzi.pro")));
        QVERIFY(register_.open(QIODevice::WriteOnly));
        register_.close();
        QVERIFY(QFile::link(register_.fileName(), dir.filePath(QStringLiteral("link.xlsx"))));
        // The folder is passed with a trailing slash and the target as a full path.
        // "Autoparco/../2027.eur" counts even though 2027.eur was never created, while
        // "nuova/Parco_Automezzi.pro" does not, because its folder is missing.
        QCOMPARE(data_files::isKeptFile(dir.path() + u'/', dir.filePath(target)), kept);
    }
};

VESTRANO_TEST(DataFilesTest)
#include "data_files_test.moc"
