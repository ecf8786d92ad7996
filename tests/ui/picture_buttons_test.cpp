/*
 * Checks that buttons showing only a picture carry an accessible name, both on every area screen
 * the harness registers and on the dialogs that six area commands open. It also checks that the
 * drawn "new" picture really contains its plus. Dialogs are found by comparing the visible
 * top-level widgets before and after a click on their opener, so each click must open exactly one
 * new window.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include "ui/area_screen.h"
#include "ui/artwork.h"
#include "ui/screens.h"

#include <QApplication>
#include <QPushButton>

namespace {

// Buttons that show a picture and no text: a screen reader has only their accessible name.
QStringList unnamedPictureButtons(const QWidgetList& windows) {
    QStringList unnamed;
    for (QWidget* window : windows)
        for (const QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text().isEmpty() && !b->icon().isNull() && b->accessibleName().trimmed().isEmpty())
                unnamed.append(window->objectName() + u'.' + b->objectName());
    return unnamed;
}

} // namespace

class PictureButtonsTest : public QObject {
    Q_OBJECT
private slots:
    // A symbol the font lacks draws as an empty box: the plus of "new" must stand in the middle.
    void newRecordPictureShowsItsPlus() {
        const QImage plus = art::glyph(QSize(48, 48), art::Glyph::New).toImage();
        // On the 48x48 picture, the centre (24,24) and the points 10 pixels above (24,14) and to
        // the left (14,24) lie on the arms of the plus. The diagonal point (16,16) lies off the
        // arms, so it must not be white. A picture filled with white everywhere would pass the
        // first three checks but fail this last one.
        QCOMPARE(plus.pixelColor(24, 24), QColor(Qt::white));
        QCOMPARE(plus.pixelColor(24, 14), QColor(Qt::white));
        QCOMPARE(plus.pixelColor(14, 24), QColor(Qt::white));
        QVERIFY(plus.pixelColor(16, 16) != QColor(Qt::white));
    }
    void everyPictureButtonOfTheAreasHasAName() {
        AppHarness app;
        app.start();
        QWidgetList areas;
        for (AreaScreen* s : app.context().screens->all())
            areas.append(s);
        // Requiring at least nine screens keeps an empty screen list from passing the comparison
        // with nothing checked.
        QVERIFY(areas.size() >= 9);
        QCOMPARE(unnamedPictureButtons(areas), QStringList{});
    }

    void everyPictureButtonOfTheDialogsHasAName_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("opener");
        QTest::newRow("attachments") << "frmAutoparco"
                                     << "cmdFile";
        QTest::newRow("export") << "frmAutoparco"
                                << "cmdEsporta";
        QTest::newRow("help") << "frmAutoparco"
                              << "cmdGuida";
        QTest::newRow("about") << "frmAvvio"
                               << "imgInfo";
        QTest::newRow("credits") << "frmAvvio"
                                 << "imgCrediti";
        QTest::newRow("backup") << "frmAvvio"
                                << "btnBackup";
    }
    void everyPictureButtonOfTheDialogsHasAName() {
        QFETCH(QString, area);
        QFETCH(QString, opener);
        AppHarness app;
        // The about, credits and backup openers sit on the main menu, so that case stops there.
        // The other openers belong to an area screen.
        if (area == QLatin1String("frmAvvio"))
            app.startAtMainMenu();
        else
            app.openArea(area);
        // Snapshot of the top-level widgets before the click. Whatever is visible afterwards and
        // absent here is the opened dialog.
        const QWidgetList before = QApplication::topLevelWidgets();
        AppHarness::click(app.control(area, opener));
        QWidgetList opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w))
                opened.append(w);
        // Exactly one new window. A click that opens nothing would otherwise check an empty list
        // and pass.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(unnamedPictureButtons(opened), QStringList{});
    }
};

VESTRANO_TEST(PictureButtonsTest)
#include "picture_buttons_test.moc"
