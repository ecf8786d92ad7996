/*
 * Checks that system_errors turns a failed file operation or a standard error code into an Italian
 * reason, and tells whether a folder path can be reached. The failing file cases are built in a
 * temporary folder. One uses a path under a subfolder that does not exist, one opens the folder
 * itself as a file, and one writes past a size limit.
 */
#include "support/file_size_limit.h"
#include "support/test_registry.h"

#include "records/system_errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SystemErrorsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt passes on the system's reason in English; the user reads it in Italian.
    void reason_ofAFailedFile_isItalian_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "open missing"
                                      << "file o cartella inesistente";
        QTest::newRow("a folder where the file should be") << "open folder"
                                                           << "al posto del file c'è una cartella";
        QTest::newRow("size limit") << "write full"
                                    << "spazio su disco esaurito: il file supera la dimensione consentita";
    }
    void reason_ofAFailedFile_isItalian() {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        // Only the missing case gets its path here, inside a subfolder that is never made; the
        // other cases set the name below.
        QFile file(dir.filePath(failure == QLatin1String("open missing") ? QStringLiteral("nessuna/x") : QString()));
        if (failure == QLatin1String("open missing") || failure == QLatin1String("open folder")) {
            if (failure == QLatin1String("open folder"))
                file.setFileName(dir.path());
            // ReadWrite would create a missing file, so the failure comes from the absent parent
            // folder or from the path being a folder.
            QVERIFY(!file.open(QIODevice::ReadWrite));
        } else {
            file.setFileName(dir.filePath(QStringLiteral("pieno")));
            // Unbuffered sends each write to the system at once, so the limit makes the write call
            // itself return -1.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            // The limit of 0 bytes lasts for the rest of the scope, so writing the ten bytes
            // fails.
            const FileSizeLimit full(0);
            QCOMPARE(file.write(QByteArray(10, 'x')), qint64(-1));
        }
        QTEST(system_errors::reason(file), "reason");
    }

    void reason_ofAnErrorCode() {
        QCOMPARE(system_errors::reason(std::make_error_code(std::errc::no_space_on_device)),
                 QStringLiteral("spazio su disco esaurito"));
        QCOMPARE(system_errors::reason(std::make_error_code(std::errc::permission_denied)),
                 QStringLiteral("accesso negato"));
    }

    void folderUnreachable_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("there") << "DIR" << false;
        QTest::newRow("gone") << "DIR/sparita" << true;
        QTest::newRow("a file in its place") << "DIR/file" << true;
    }
    void folderUnreachable() {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        // Creates a plain file named file, so that the DIR/file row names a file where a folder is
        // expected.
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // DIR in each row is replaced with the temporary folder's path before the check.
        QTEST(system_errors::folderUnreachable(folder.replace(QLatin1String("DIR"), dir.path())), "unreachable");
    }
};

VESTRANO_TEST(SystemErrorsTest)
#include "system_errors_test.moc"
