/*
 * Checks the vehicle slideshow screen, opened from the card's cmdSlideshow button, against vehicle
 * records and photo files written into the harness's data folder. Each card n gets a photo whose
 * width encodes n, so shown() can tell from the displayed image which card it belongs to, or that
 * the start picture held by imgBianco is showing. Tests step the show with tick() and read
 * lblPosizione and the picture after each step. They also check the messages recorded when the
 * file is empty or unreachable, and whether the screen closes.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include "storage/file_storage.h"
#include "ui/picture_box.h"
#include "vehicles/vehicle_photo.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

const QString kCard = QStringLiteral("frmAutoparco");
const QString kShow = QStringLiteral("frmSlideshow_Automezzi");

// Card n's photo is (20 + n) pixels wide, so a picture tells which card it belongs to.
void writePhoto(AppHarness& app, int n) {
    // mkpath comes first because QImage::save does not create missing folders.
    QDir(app.dir()).mkpath(QStringLiteral("Autoparco"));
    // The width carries the card number because JPEG compression alters pixel colours but keeps
    // the image size. Card 3 gets a 23-pixel-wide photo.
    QImage image(20 + n, 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(vehicle_photo::pathFor(app.dir(), QString::number(n)), "JPEG"));
}

// Writes cards numbered 1 up to cards, plus photos for the listed numbers only, then opens the
// card area and presses cmdSlideshow.
void openSlideshow(AppHarness& app, int cards, const QList<int>& photos) {
    QList<TSchedaVeicolo> list;
    for (int i = 1; i <= cards; ++i)
        list.append(fixtures::vehicle(QString::number(i)));
    // With zero cards no vehicles file is written at all, which the empty-file test relies on.
    if (cards > 0)
        fixtures::writeVehicles(app.dir(), list);
    for (int n : photos)
        writePhoto(app, n);
    app.openArea(kCard);
    AppHarness::click(app.control(kCard, QStringLiteral("cmdSlideshow")));
}

// "start" for the start picture, else the card whose photo is shown.
QString shown(AppHarness& app) {
    const QImage picture = app.control<PictureBox>(kShow, QStringLiteral("imgFoto"))->picture();
    // The start picture is recognised by its equality with the image held in imgBianco.
    if (picture == app.control<PictureBox>(kShow, QStringLiteral("imgBianco"))->picture())
        return QStringLiteral("start");
    // Otherwise the width gives the card: a 22-pixel-wide picture yields "2".
    return QString::number(picture.width() - 20);
}

void tick(AppHarness& app) {
    // Clicking cmdAvanti advances the show at once, so tests can step it without waiting for the
    // timer's interval.
    app.control<QPushButton>(kShow, QStringLiteral("cmdAvanti"))->click();
}

} // namespace

class SlideshowTest : public QObject {
    Q_OBJECT
private slots:
    void opening_showsTheStartPictureAndStartsTheTimer() {
        AppHarness app;
        openSlideshow(app, 2, {1});
        QWidget* show = app.screen(kShow);
        QVERIFY(show);
        QCOMPARE(show->windowTitle(), QStringLiteral(" Slide Show Parco Automezzi"));
        QVERIFY(show->isModal());
        QCOMPARE(shown(app), QStringLiteral("start"));
        QCOMPARE(app.control<QLabel>(kShow, QStringLiteral("lblPosizione"))->text(), QString());
        auto* timer = show->findChild<QTimer*>(QStringLiteral("Timer"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 6000);
        // The photo area is the screen's size less 60 pixels in width and 90 in height.
        QCOMPARE(app.control(kShow, QStringLiteral("imgFoto"))->size(), show->screen()->size() - QSize(60, 90));
        QCOMPARE(app.dialogs().prompts().size(), 0); // nothing read before the first tick
    }

    void ticks_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QList<int>>("photos");
        QTest::addColumn<QStringList>("positions"); // lblPosizione after each tick
        QTest::addColumn<QStringList>("pictures");  // what is shown after each tick
        // Each tick moves to the next card. After the last card, a tick sets the position to 0 and
        // keeps the picture, and the next tick starts again from card 1. So one card alternates 1,
        // 0, 1, 0 with its photo always shown.
        QTest::newRow("one card") << 1 << QList<int>{1} << QStringList{"1", "0", "1", "0", "1"}
                                  << QStringList{"1", "1", "1", "1", "1"};
        QTest::newRow("three cards") << 3 << QList<int>{1, 2, 3} << QStringList{"1", "2", "3", "0", "1", "2"}
                                     << QStringList{"1", "2", "3", "3", "1", "2"};
        // A card without a photo shows the start picture, while its position still counts.
        QTest::newRow("three cards, the second without photo")
            << 3 << QList<int>{1, 3} << QStringList{"1", "2", "3", "0", "1"}
            << QStringList{"1", "start", "3", "3", "1"};
        QTest::newRow("no photos at all")
            << 2 << QList<int>{} << QStringList{"1", "2", "0", "1"} << QStringList{"start", "start", "start", "start"};
    }
    void ticks() {
        QFETCH(int, cards);
        QFETCH(QList<int>, photos);
        QFETCH(QStringList, positions);
        QFETCH(QStringList, pictures);
        AppHarness app;
        openSlideshow(app, cards, photos);
        for (int i = 0; i < positions.size(); ++i) {
            tick(app);
            QCOMPARE(app.control<QLabel>(kShow, QStringLiteral("lblPosizione"))->text(), positions[i]);
            QCOMPARE(shown(app), pictures[i]);
        }
        QCOMPARE(app.dialogs().prompts().size(), 0);
    }

    void emptyFile_saysSoAtTheFirstTickAndCloses() {
        AppHarness app;
        // Zero cards leaves no vehicles file. Opening must not complain; the first tick shows the
        // information message and closes the screen.
        openSlideshow(app, 0, {});
        QVERIFY(app.screen(kShow));
        QCOMPARE(app.dialogs().prompts().size(), 0);
        tick(app);
        QCOMPARE(app.dialogs().texts(), QStringList{QStringLiteral("L'archivio non contiene nessuna scheda.")});
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("information"));
        QVERIFY(!app.screen(kShow));
        QVERIFY(QFile::exists(FileStorage::vehiclesPath(app.dir()))); // created empty
    }

    void photoAddedMeanwhile_isShownNextTimeRound() {
        AppHarness app;
        openSlideshow(app, 1, {});
        tick(app);
        QCOMPARE(shown(app), QStringLiteral("start"));
        // The photo appears only after the first tick has shown the start picture. The next tick
        // is the wrap and the one after shows the photo, so photos are looked up on each tick
        // rather than once at opening.
        writePhoto(app, 1);
        tick(app); // the wrap tick leaves the picture
        tick(app);
        QCOMPARE(shown(app), QStringLiteral("1"));
    }

    void unreachableFile_showsTheAccessMessageOnce() {
        AppHarness app;
        openSlideshow(app, 1, {1});
        tick(app);
        // The vehicles file is replaced by a folder with the same path, so the next read fails.
        // Exactly one error message is recorded before the screen closes.
        QFile::remove(FileStorage::vehiclesPath(app.dir()));
        QDir().mkpath(FileStorage::vehiclesPath(app.dir()));
        tick(app);
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                            "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                            "installazione del programma.")});
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        QVERIFY(!app.screen(kShow));
    }

    void click_closes_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("photo") << "imgFoto";
        QTest::newRow("panel") << "panContainer";
    }
    void click_closes() {
        QFETCH(QString, where);
        AppHarness app;
        openSlideshow(app, 1, {1});
        tick(app);
        // The timer is a child of the screen, and a QPointer to it turns null once it is
        // destroyed.
        QPointer<QTimer> timer = app.screen(kShow)->findChild<QTimer*>(QStringLiteral("Timer"));
        // A left click near the top-left corner of either the photo or the container panel closes
        // the screen.
        QTest::mouseClick(app.control(kShow, where), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!app.screen(kShow));
        // Flushing deleteLater requests lets the null QPointer show that the screen was destroyed,
        // not just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!timer); // destroyed with the screen
    }
};

VESTRANO_TEST(SlideshowTest)
#include "slideshow_test.moc"
