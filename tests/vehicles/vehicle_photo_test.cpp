/*
 * Checks how the vehicle card shows, loads, saves, copies, clears and zooms each card's photo,
 * driving the kCard and kZoom screens through AppHarness. Photos are JPEG files in the folder
 * given by vehicle_photo::folderIn, one per card position through vehicle_photo::pathFor. The
 * helpers write these files, read them back and compare the imgFoto picture with the imgBianco
 * placeholder. File dialogs are answered ahead of time with dialogs().queue, and their prompts are
 * read back from dialogs().prompts(). Hostile files, a capped file size through FileSizeLimit and
 * a throwaway Postgres database stand in turn for unreadable input, a full disk and database
 * storage.
 */
#include "support/app_harness.h"
#include "support/file_size_limit.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "storage/copy_data.h"
#include "storage/pg_storage.h"

#include "ui/picture_box.h"
#include "vehicles/vehicle_photo.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QtEndian>

#include <sys/stat.h>

namespace {

using F = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");
const QString kZoom = QStringLiteral("frmZoom");

// A single flat colour keeps JPEG loss small, so a pixel read back after saving stays close to the
// colour written.
QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The Autoparco folder is created first because QImage::save does not create missing directories.
// The position becomes the card key, as in 1 for the first card.
void writePhoto(AppHarness& app, int position, QSize size) {
    QDir(app.dir()).mkpath(QStringLiteral("Autoparco"));
    QVERIFY(solid(size, Qt::red).save(vehicle_photo::pathFor(app.dir(), QString::number(position)), "JPEG"));
}

// Both helpers return QImage values, so the tests compare pictures by content, for example whether
// imgFoto holds the same picture as imgBianco.
QImage shown(AppHarness& app) {
    return app.control<PictureBox>(kCard, QStringLiteral("imgFoto"))->picture();
}
QImage placeholder(AppHarness& app) {
    return app.control<PictureBox>(kCard, QStringLiteral("imgBianco"))->picture();
}
void clickTool(AppHarness& app, const QString& name) {
    AppHarness::click(app.control(kCard, name));
}
// Fixture cards are named "1" to count and written before the area opens, so the screen loads them
// on start.
void openCards(AppHarness& app, int count) {
    QList<F> cards;
    for (int i = 1; i <= count; ++i)
        cards.append(fixtures::vehicle(QString::number(i)));
    fixtures::writeVehicles(app.dir(), cards);
    app.openArea(kCard);
}
QString photoFile(AppHarness& app, int position) {
    return vehicle_photo::pathFor(app.dir(), QString::number(position));
}

// A picture whose JPEG is far larger than its bitmap header: noise does not compress.
QImage noisy(QSize size) {
    // Each channel follows a different product of x and y, so neighbouring pixels differ and the
    // JPEG stays large. At 300 x 200 it exceeds the 4000-byte cap used below.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    return image;
}

// A run-length bitmap of 12000 x 10000 pixels in about a kilobyte: without a pixel cap the
// reader would allocate 120 MB for it.
QByteArray hugeRunLengthBitmap() {
    // The 54-byte header, 1024 bytes after it and 2 closing bytes give the 54 + 1024 + 2 total
    // written at offset 2. Pixel data starts at 54 + 1024, the value at offset 10.
    QByteArray header(54, '\0');
    const auto put16 = [&header](int at, quint16 v) { qToLittleEndian(v, header.data() + at); };
    const auto put32 = [&header](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54 + 1024 + 2);
    put32(10, 54 + 1024);
    put32(14, 40);
    put32(18, 12000);
    put32(22, 10000);
    put16(26, 1);
    put16(28, 8);
    // At 8 bits per pixel, 12000 x 10000 pixels decode to 120,000,000 bytes, which matches the 120
    // MB in the comment above.
    put32(30, 1); // run-length encoded, 8 bits
    put32(34, 2);
    put32(46, 256);
    return header + QByteArray(1024, '\x7F') + QByteArray("\x00\x01", 2); // end of picture at once
}

// Replaces the file at `path` by something that is no photo the program may read.
// Every byte this process has read from files and pipes so far (the kernel's count).
qint64 bytesReadByThisProcess() {
    // Reads the rchar line of the Linux /proc/self/io file, the kernel's count of bytes this
    // process has passed through read calls. A file read through therefore shows in the count even
    // when it comes from cache. Without that count the byte check cannot be made, so qFatal stops
    // the whole run.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        qFatal("/proc/self/io cannot be read");
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    qFatal("/proc/self/io has no rchar");
}

void makeHostile(const QString& path, const QString& kind) {
    QFile::remove(path);
    // Opening a FIFO for reading blocks until a writer appears, so any reader that opens it
    // without a check would hang.
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("sparse 40 GB")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("\xFF\xD8\xFF\xE0", 4) == 4);
        // Resizing extends the file to 40 << 30 bytes without writing them, so the disk holds
        // almost nothing while its size is far above any photo limit.
        QVERIFY(file.resize(qint64(40) << 30));
    } else if (kind == QLatin1String("12000 x 10000 bitmap")) {
        fixtures::writeFile(path, hugeRunLengthBitmap());
    } else {
        // The folder kind and any unlisted kind fall through to a directory at the path.
        QVERIFY(QDir().mkpath(path));
    }
}

} // namespace

class VehiclePhotoTest : public QObject {
    Q_OBJECT
private slots:
    // Cards 1 and 2 get photos of different sizes and card 3 gets none, so each step proves the
    // photo changed with the card. Before any navigation, and on a new card made with cmdNuovo,
    // the placeholder shows.
    void browsing_showsEachCardsOwnPhoto() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        writePhoto(app, 2, QSize(60, 20));
        openCards(app, 3);
        QCOMPARE(shown(app), placeholder(app));
        clickTool(app, QStringLiteral("cmdPrimo"));
        QCOMPARE(shown(app).size(), QSize(40, 30));
        clickTool(app, QStringLiteral("cmdAvanti"));
        QCOMPARE(shown(app).size(), QSize(60, 20));
        clickTool(app, QStringLiteral("cmdAvanti"));
        QCOMPARE(shown(app), placeholder(app));
        clickTool(app, QStringLiteral("cmdIndietro"));
        clickTool(app, QStringLiteral("cmdNuovo"));
        QCOMPARE(shown(app), placeholder(app));
    }

    void unreadablePhotoFile_showsThePlaceholder_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("onDatabase");
        // A real JPEG of the noise image, cut in half for the truncated row.
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            noisy(QSize(200, 150)).save(&buffer, "JPEG");
        }
        // On a database the photos are the folder's, moved there as --copy-data moves them.
        for (const bool onDatabase : {false, true}) {
            const char* where = onDatabase ? " in a database" : "";
            QTest::addRow("empty%s", where) << QByteArray() << onDatabase;
            QTest::addRow("truncated%s", where) << jpeg.left(jpeg.size() / 2) << onDatabase;
            QTest::addRow("not a picture%s", where) << QByteArray("Questo non è un'immagine.\r\n") << onDatabase;
        }
    }
    void unreadablePhotoFile_showsThePlaceholder() {
        QFETCH(QByteArray, content);
        QFETCH(bool, onDatabase);
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        fixtures::writeFile(photoFile(app, 2), content);
        fixtures::writeVehicles(app.dir(),
                                {fixtures::vehicle(QStringLiteral("1")), fixtures::vehicle(QStringLiteral("2"))});
        // The folder is copied into a fresh database and the photo folder is then deleted, so
        // photos can come only from the database storage.
        if (onDatabase) {
            VESTRANO_REQUIRE_POSTGRES();
            const QString url = ThrowAwayPostgres::instance().freshDatabase();
            copy_data::copy(app.dir(), url);
            QVERIFY(QDir(vehicle_photo::folderIn(app.dir())).removeRecursively());
            app.context().storage = std::make_shared<PgStorage>(url);
        }
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdPrimo"));
        QCOMPARE(shown(app).size(), QSize(40, 30));
        clickTool(app, QStringLiteral("cmdAvanti"));
        QCOMPARE(shown(app), placeholder(app));
        // A bad photo met while browsing falls back to the placeholder without any prompt.
        QCOMPARE(app.dialogs().prompts().size(), 0);
    }

    void cardWithoutPhoto_savesThePlaceholder() {
        AppHarness app;
        openCards(app, 3);
        clickTool(app, QStringLiteral("cmdUltimo"));
        // Browsing to a card without a photo leaves the photo folder in place but writes no file.
        QVERIFY(QFileInfo(vehicle_photo::folderIn(app.dir())).isDir());
        QVERIFY(!QFile::exists(photoFile(app, 3)));
        clickTool(app, QStringLiteral("cmdSalva"));
        const QImage stored = vehicle_photo::read(photoFile(app, 3));
        QCOMPARE(stored.size(), placeholder(app).size());
        // A saved file starting with the JPEG start marker shows the placeholder was encoded as
        // JPEG.
        QCOMPARE(fixtures::readFile(photoFile(app, 3)).left(2), QByteArray("\xFF\xD8"));
    }

    void loadedBitmap_isStoredAsJpegAtTheNextSave() {
        AppHarness app;
        const QString bitmap = app.path(QStringLiteral("furgone.bmp"));
        QVERIFY(solid(QSize(64, 48), Qt::blue).save(bitmap, "BMP"));
        openCards(app, 2);
        clickTool(app, QStringLiteral("cmdUltimo"));
        app.dialogs().queue(bitmap);
        clickTool(app, QStringLiteral("btnCaricaFoto"));
        const Prompt open = app.dialogs().prompts().at(0);
        QCOMPARE(open.kind, QStringLiteral("open"));
        QCOMPARE(open.text, QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
        QCOMPARE(open.filter, QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)"));
        QCOMPARE(shown(app).size(), QSize(64, 48));
        // Loading changes only the screen, and the file is written at the card's save.
        QVERIFY(!QFile::exists(photoFile(app, 2))); // only the card's save stores it

        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(fixtures::readFile(photoFile(app, 2)).left(2), QByteArray("\xFF\xD8"));
        const QImage stored = vehicle_photo::read(photoFile(app, 2));
        QCOMPARE(stored.size(), QSize(64, 48));
        // The check uses wide ranges rather than exact values because JPEG is lossy.
        QVERIFY(qBlue(stored.pixel(30, 20)) > 200 && qRed(stored.pixel(30, 20)) < 50);
    }

    void loadingAFileThatIsNotAPicture_showsThePlaceholder() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        fixtures::writeFile(app.path(QStringLiteral("note.jpg")), "testo");
        app.dialogs().queue(app.path(QStringLiteral("note.jpg")));
        clickTool(app, QStringLiteral("btnCaricaFoto"));
        QCOMPARE(shown(app), placeholder(app));
        // The single prompt is the queued open dialog, so a bad choice falls back to the
        // placeholder without a further warning.
        QCOMPARE(app.dialogs().prompts().size(), 1);
    }

    void cancellingEitherFileDialog_changesNothing() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        const QByteArray before = fixtures::readFile(photoFile(app, 1));
        // An empty QVariant answers the dialog as cancelled, and the test does the same for the
        // save dialog next.
        app.dialogs().queue(QVariant());
        clickTool(app, QStringLiteral("btnCaricaFoto"));
        app.dialogs().queue(QVariant());
        clickTool(app, QStringLiteral("btnSalvaFoto"));
        QCOMPARE(app.dialogs().prompts().size(), 2);
        QCOMPARE(shown(app).size(), QSize(40, 30));
        QCOMPARE(fixtures::readFile(photoFile(app, 1)), before);
        // The folder holds only the .pro file, so the cancelled save wrote no copy anywhere.
        QCOMPARE(QDir(app.dir()).entryList(QDir::Files), QStringList{QStringLiteral("Parco_Automezzi.pro")});
    }

    void saveCopy_writesTheChosenFileAndLeavesTheCardAlone() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        const QString copy = app.path(QStringLiteral("Foto.jpg"));
        app.dialogs().queue(copy);
        clickTool(app, QStringLiteral("btnSalvaFoto"));
        const Prompt save = app.dialogs().prompts().at(0);
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.text, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
        QCOMPARE(save.filter, QStringLiteral("File Jpeg (*.jpg)"));
        QCOMPARE(save.proposed, QStringLiteral("Foto.jpg"));
        QCOMPARE(save.extension, QStringLiteral("jpg"));
        // The copy holds the card's picture at its own size, as a JPEG.
        QCOMPARE(vehicle_photo::read(copy).size(), QSize(40, 30));
        QCOMPARE(fixtures::readFile(copy).left(2), QByteArray("\xFF\xD8"));
    }

    void saveCopyThatCannotBeWritten_warnsAndKeepsTheOldCopy_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("diskFull");
        // The rows cover a folder that does not exist, an extension with no encoder and a cap that
        // cuts the write short.
        QTest::newRow("missing folder") << "no/such/folder/Foto.jpg" << false;
        QTest::newRow("no encoder for the extension") << "Foto.xyz" << false;
        QTest::newRow("disk full") << "Foto.jpg" << true;
    }
    void saveCopyThatCannotBeWritten_warnsAndKeepsTheOldCopy() {
        QFETCH(QString, target);
        QFETCH(bool, diskFull);
        AppHarness app;
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        const QString bitmap = app.path(QStringLiteral("auto.bmp"));
        QVERIFY(noisy(QSize(300, 200)).save(bitmap, "BMP"));
        app.dialogs().queue(bitmap);
        clickTool(app, QStringLiteral("btnCaricaFoto"));
        const QString copy = app.path(target);
        if (diskFull)
            fixtures::writeFile(copy, "copia precedente");
        app.dialogs().queue(copy);
        {
            // The cap lasts only for this scope, so only the save of the copy runs under it.
            const FileSizeLimit limit(diskFull ? 4000 : RLIM_INFINITY);
            clickTool(app, QStringLiteral("btnSalvaFoto"));
        }
        const Prompt warning = app.dialogs().prompts().last();
        // The three prompts are the open dialog, the save dialog and the warning.
        QCOMPARE(app.dialogs().prompts().size(), 3);
        QCOMPARE(warning.kind, QStringLiteral("warning"));
        QVERIFY2(warning.text.startsWith(QStringLiteral("Impossibile salvare la foto:\n")), qPrintable(warning.text));
        // The older copy must survive intact. Where no file existed, the copy is still absent,
        // which reads as empty.
        QCOMPARE(fixtures::readFile(copy), diskFull ? QByteArray("copia precedente") : QByteArray());
        // Two files are the .pro file and auto.bmp, and the disk-full row adds its older copy, so
        // no partial or temporary file is left behind.
        QCOMPARE(QDir(app.dir()).entryList(QDir::Files).size(), diskFull ? 3 : 2);
        // Saving the card afterwards must store the picture, not the placeholder.
        QCOMPARE(shown(app).size(), QSize(300, 200));
    }

    void clearPhoto_isUndoneByBrowsingAwayAndBack() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 2);
        clickTool(app, QStringLiteral("cmdPrimo"));
        const QByteArray before = fixtures::readFile(photoFile(app, 1));
        // Clearing changes only the screen, and the stored file keeps its bytes.
        clickTool(app, QStringLiteral("btnCancFoto"));
        QCOMPARE(shown(app), placeholder(app));
        QCOMPARE(fixtures::readFile(photoFile(app, 1)), before);
        // Leaving the card and coming back reloads the photo from its file, which undoes the
        // clear.
        clickTool(app, QStringLiteral("cmdAvanti"));
        clickTool(app, QStringLiteral("cmdIndietro"));
        QCOMPARE(shown(app).size(), QSize(40, 30));
    }

    void photoFolderDeletedByHand_isRecreated() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 2);
        clickTool(app, QStringLiteral("cmdPrimo"));
        // The folder is deleted while the area is open, as a user might do by hand.
        QVERIFY(QDir(vehicle_photo::folderIn(app.dir())).removeRecursively());
        clickTool(app, QStringLiteral("cmdAvanti"));
        QCOMPARE(shown(app), placeholder(app));
        // Browsing to card 2 leaves an empty folder, with no file written for either card.
        QVERIFY(QDir(vehicle_photo::folderIn(app.dir())).isEmpty());
        clickTool(app, QStringLiteral("cmdIndietro"));
        QCOMPARE(shown(app), placeholder(app));
        // Card 1's file went with the folder, so saving writes a new one from the placeholder
        // shown.
        clickTool(app, QStringLiteral("cmdSalva"));
        QVERIFY(QFile::exists(photoFile(app, 1)));
    }

    void hostilePhotoFile_showsThePlaceholderWithoutWaiting_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("viaLoadButton");
        // Every hostile kind is met twice, once while browsing and once through the load button.
        for (const char* kind : {"fifo", "sparse 40 GB", "12000 x 10000 bitmap", "folder"}) {
            QTest::addRow("%s, browsing", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, Carica foto", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void hostilePhotoFile_showsThePlaceholderWithoutWaiting() {
        QFETCH(QString, kind);
        QFETCH(bool, viaLoadButton);
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 2);
        clickTool(app, QStringLiteral("cmdPrimo"));
        QCOMPARE(shown(app).size(), QSize(40, 30));
        // The hostile file is either card 2's own photo or the file the load dialog chooses.
        const QString hostile = viaLoadButton ? app.path(QStringLiteral("scelta.jpg")) : photoFile(app, 2);
        makeHostile(hostile, kind);
        const qint64 readBefore = bytesReadByThisProcess();
        if (viaLoadButton) {
            app.dialogs().queue(hostile);
            clickTool(app, QStringLiteral("btnCaricaFoto"));
        } else {
            clickTool(app, QStringLiteral("cmdAvanti"));
        }
        QCOMPARE(shown(app), placeholder(app));
        // Refused before it is read through: a pipe is not waited on (it would hang the test) and
        // no more is read than a photo may weigh.
        const qint64 read = bytesReadByThisProcess() - readBefore;
        // The bytes read across the step must stay below the photo size limit. A file read
        // through, such as the 40 GB one, would exceed it.
        QVERIFY2(read < vehicle_photo::kMaxFileBytes, qPrintable(QString::number(read)));
        // Through the load button the only prompt is the queued open dialog.
        QCOMPARE(app.dialogs().prompts().size(), viaLoadButton ? 1 : 0);
    }

    void photoThatCannotBeStored_cardSavedThenWarned_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("its place taken by a folder") << false;
        QTest::newRow("disk full") << true;
    }
    void photoThatCannotBeStored_cardSavedThenWarned() {
        QFETCH(bool, diskFull);
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        const QString bitmap = app.path(QStringLiteral("auto.bmp"));
        QVERIFY(noisy(QSize(300, 200)).save(bitmap, "BMP"));
        app.dialogs().queue(bitmap);
        clickTool(app, QStringLiteral("btnCaricaFoto"));
        QByteArray before;
        if (diskFull) {
            before = fixtures::readFile(photoFile(app, 1));
        } else {
            QVERIFY(QFile::remove(photoFile(app, 1)));
            // A directory now takes the photo file's path, so the photo write fails while the card
            // write can succeed.
            QDir(app.dir()).mkpath(QStringLiteral("Autoparco/Scheda_Veicolo_1.jpg")); // its place is taken
        }
        app.control<QLineEdit>(kCard, QStringLiteral("txtColore"))->setText(QStringLiteral("Rosso"));
        {
            // The 4000-byte cap lets the card data through but not the noisy photo.
            const FileSizeLimit limit(diskFull ? 4000 : RLIM_INFINITY); // the card fits, the photo does not
            clickTool(app, QStringLiteral("cmdSalva"));
        }
        // The first prompt is the open dialog of the load and is skipped.
        const QList<Prompt> prompts = app.dialogs().prompts().mid(1);
        QCOMPARE(prompts.size(), 2);
        QCOMPARE(prompts.at(0).kind, QStringLiteral("information"));
        QCOMPARE(prompts.at(0).text,
                 QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
        QCOMPARE(prompts.at(1).kind, QStringLiteral("warning"));
        QVERIFY2(prompts.at(1).text.startsWith(QStringLiteral("Impossibile salvare la foto del veicolo:\n")),
                 qPrintable(prompts.at(1).text));
        // The fixed prefix is 41 characters long, so a longer text carries at least two characters
        // of reason.
        QVERIFY(prompts.at(1).text.size() > 42); // with its reason
        // The card's own change reached the archive even though the photo failed, and the picture
        // stays on screen.
        QCOMPARE(fixtures::readVehicles(app.dir()).at(0)[F::Colore], QStringLiteral("Rosso"));
        QCOMPARE(shown(app).size(), QSize(300, 200));
        if (diskFull) {
            // The older photo is untouched and the folder holds that one file only, with nothing
            // left over from the cut write.
            QCOMPARE(fixtures::readFile(photoFile(app, 1)), before);
            QCOMPARE(QDir(vehicle_photo::folderIn(app.dir())).entryList(QDir::Files).size(), 1);
            // With room again, the same save stores the picture kept on screen.
            clickTool(app, QStringLiteral("cmdSalva"));
            QCOMPARE(vehicle_photo::read(photoFile(app, 1)).size(), QSize(300, 200));
        }
    }

    void duplicate_startsWithThePlaceholderAndKeepsTheOriginalPhoto() {
        AppHarness app;
        writePhoto(app, 1, QSize(40, 30));
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        const QByteArray original = fixtures::readFile(photoFile(app, 1));
        clickTool(app, QStringLiteral("cmdDuplica"));
        // A duplicate starts without a photo, and its save stores the placeholder for the new card
        // 2.
        QCOMPARE(shown(app), placeholder(app));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(vehicle_photo::read(photoFile(app, 2)).size(), placeholder(app).size());
        QCOMPARE(fixtures::readFile(photoFile(app, 1)), original);
    }

    void largePicture_isKeptAtItsOwnSize() {
        AppHarness app;
        const QString big = app.path(QStringLiteral("grande.jpg"));
        {
            QImage image(8000, 6000, QImage::Format_RGB32);
            image.fill(QColor(0x30, 0x60, 0x90));
            QVERIFY(image.save(big, "JPEG"));
        }
        openCards(app, 1);
        clickTool(app, QStringLiteral("cmdPrimo"));
        app.dialogs().queue(big);
        clickTool(app, QStringLiteral("btnCaricaFoto"));
        // Painting the scaled display first shows that display scaling does not replace the stored
        // picture.
        app.control<PictureBox>(kCard, QStringLiteral("imgFoto"))->grab(); // the scaled display
        QCOMPARE(shown(app).size(), QSize(8000, 6000));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(vehicle_photo::read(photoFile(app, 1)).size(), QSize(8000, 6000));
    }

    void zoom_showsThePhotoLargeAndClosesOnAClick_data() {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("on the picture") << "imgFoto";
        QTest::newRow("on the panel") << "panContainer";
    }
    void zoom_showsThePhotoLargeAndClosesOnAClick() {
        QFETCH(QString, clicked);
        AppHarness app;
        openCards(app, 1);
        clickTool(app, QStringLiteral("btnZoomFoto"));
        QWidget* zoom = app.screen(kZoom);
        QVERIFY(zoom);
        QCOMPARE(zoom->windowTitle(), QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
        QVERIFY(zoom->isModal());
        auto* picture = app.control<PictureBox>(kZoom, QStringLiteral("imgFoto"));
        QCOMPARE(picture->picture(), placeholder(app));
        // The zoom picture fills the screen minus a 60 x 90 margin.
        QCOMPARE(picture->size(), zoom->screen()->size() - QSize(60, 90));
        QWidget* target = app.control(kZoom, clicked);
        if (clicked == QLatin1String("panContainer"))
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(1, 1));
        else
            AppHarness::click(target);
        QVERIFY(!app.screen(kZoom));
        // Closing the zoom leaves the card's picture unchanged.
        QCOMPARE(shown(app), placeholder(app));
    }
};

// The .moc include that follows supplies the Q_OBJECT meta-code the private slots need to run as
// test functions.
VESTRANO_TEST(VehiclePhotoTest)
#include "vehicle_photo_test.moc"
