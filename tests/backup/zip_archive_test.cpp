/*
 * Builds a zip by hand whose ZIP64 fields claim enormous uncompressed sizes, although each entry
 * holds only an empty deflated stream. It checks that ArchiveReader refuses the file and that
 * restoreBackup then fails without changing anything in the data folder. The put helpers append
 * integers in little-endian order, as zip fields are stored.
 */
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "backup/restore_job.h"
#include "backup/zip_archive.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace backup;

namespace {

void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}
void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}
void put64(QByteArray& out, quint64 v) {
    const quint64 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// A zip whose directory gives each photo the size it is told (in ZIP64 fields, as an archive
// over 4 GB has them), though each holds an empty deflated stream.
QByteArray archiveClaiming(const QList<quint64>& sizes) {
    const QByteArray deflatedNothing("\x03\x00", 2);
    QByteArray body, directory;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QByteArray name = QByteArrayLiteral("Autoparco/foto_%1.jpg").replace("%1", QByteArray::number(i));
        QByteArray zip64;
        // The ZIP64 extra field: header id 1 and 16 bytes of data, then the uncompressed and
        // compressed sizes as 64-bit values.
        put16(zip64, 1);
        put16(zip64, 16);
        put64(zip64, sizes[i]);
        put64(zip64, static_cast<quint64>(deflatedNothing.size()));
        // The offset of this entry's local header, which the directory entry points back to.
        const auto offset = static_cast<quint32>(body.size());

        put32(body, 0x04034b50);
        put16(body, 45); // version needed: ZIP64
        put16(body, 0);  // flags
        put16(body, 8);  // deflated
        put32(body, 0);  // time and date
        put32(body, 0);  // CRC of nothing
        // Setting both 32-bit sizes to 0xffffffff sends readers to the ZIP64 field for the real
        // values.
        put32(body, 0xffffffff);
        put32(body, 0xffffffff);
        put16(body, static_cast<quint16>(name.size()));
        put16(body, static_cast<quint16>(zip64.size()));
        body += name + zip64 + deflatedNothing;

        put32(directory, 0x02014b50);
        put16(directory, 45);
        put16(directory, 45);
        put16(directory, 0);
        put16(directory, 8);
        put32(directory, 0);
        put32(directory, 0);
        put32(directory, 0xffffffff);
        put32(directory, 0xffffffff);
        put16(directory, static_cast<quint16>(name.size()));
        put16(directory, static_cast<quint16>(zip64.size()));
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += name + zip64;
    }
    // A plain end-of-directory record is enough, because counts, sizes and offsets here all fit in
    // their 16-bit and 32-bit fields.
    QByteArray end;
    put32(end, 0x06054b50);
    // One 32-bit zero covers both 16-bit disk numbers.
    put32(end, 0); // disks
    put16(end, static_cast<quint16>(sizes.size()));
    put16(end, static_cast<quint16>(sizes.size()));
    put32(end, static_cast<quint32>(directory.size()));
    put32(end, static_cast<quint32>(body.size()));
    put16(end, 0);
    return body + directory + end;
}

} // namespace

class ZipArchiveTest : public QObject {
    Q_OBJECT
private slots:
    // Sizes no disk holds once made every count of bytes overflow; such an archive is damaged.
    void impossibleSizes_areRefusedAndTheRestoreChangesNothing_data() {
        QTest::addColumn<QList<quint64>>("sizes");
        // Each size fits alone, but together they reach 2^63, which overflows a signed 64-bit
        // total.
        QTest::newRow("two photos of four exabytes") << QList<quint64>{1ULL << 62, 1ULL << 62};
        QTest::newRow("one photo beyond any signed size") << QList<quint64>{std::numeric_limits<quint64>::max()};
    }
    void impossibleSizes_areRefusedAndTheRestoreChangesNothing() {
        QFETCH(QList<quint64>, sizes);
        QTemporaryDir temp;
        const QString dir = temp.path() + QStringLiteral("/dati/");
        QDir().mkpath(dir);
        // The data folder's only file, used to check that a refused restore touches nothing.
        const QByteArray store("[Accesso]\r\nValore=4142\r\n");
        fixtures::writeFile(dir + QStringLiteral("unins000.dll"), store);
        const QString archivePath = temp.path() + QStringLiteral("/Vestrano_2026-03-01_120000.zip");
        fixtures::writeFile(archivePath, archiveClaiming(sizes));

        const ArchiveReader archive(archivePath);
        // The reader must reject the archive when it opens it and expose no entries.
        QVERIFY(!archive.isOpen());
        QVERIFY(archive.entries().isEmpty());

        Progress progress;
        const Outcome restored = restoreBackup(dir, archivePath, QDateTime(QDate(2026, 3, 14), QTime(9, 30)),
                                               &progress);
        QVERIFY(!restored.ok);
        QVERIFY(!restored.error.isEmpty());
        // No file may be added, removed or rewritten: the folder still holds only the original
        // file, with the same bytes.
        QVERIFY(!restored.dataChanged);
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("unins000.dll")});
        QCOMPARE(fixtures::readFile(dir + QStringLiteral("unins000.dll")), store);
    }
};

VESTRANO_TEST(ZipArchiveTest)
#include "zip_archive_test.moc"
