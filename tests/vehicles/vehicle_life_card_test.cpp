/*
 * Drives the card screen kCard and the state dialog kDialog through AppHarness, clicking named
 * controls and reading back widgets, recorded prompts and the stored state. Each test builds a
 * fresh harness and writes fixture vehicles into its folder before the area is opened. Outcomes
 * are checked both on screen and on disk, through a VehicleLife loaded from a new FileStorage. The
 * data-driven test feeds the dialog choices it must refuse, and the last test covers a card not
 * yet stored and a state file that cannot be written.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include "history/vehicle_life.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using F = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");
const QString kDialog = QStringLiteral("frmStatoVeicolo");

// On failure the message names the control as screen.name. Because QVERIFY2 returns, a failure
// ends only this helper.
void click(AppHarness& app, const QString& screen, const QString& name) {
    QWidget* w = app.control(screen, name);
    QVERIFY2(w, qPrintable(screen + u'.' + name));
    AppHarness::click(w);
}

// Builds a new FileStorage over the harness folder on each call, so the check sees what was
// written to disk rather than what the open screen holds.
VehicleState stored(AppHarness& app, RecordId card) {
    FileStorage storage(app.dir());
    return VehicleLife::load(storage).stateOf(card);
}

} // namespace

// Each slot starts its own AppHarness, so no screen, file or prompt carries over between tests or
// data rows.
class VehicleLifeCardTest : public QObject {
    Q_OBJECT
private slots:
    // Sold, shown on the card whenever it is shown again, then back in service.
    void card_marksSoldAndBack() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(),
                                {fixtures::vehicle(QStringLiteral("1")), fixtures::vehicle(QStringLiteral("2"))});
        app.openArea(kCard);
        click(app, kCard, QStringLiteral("cmdUltimo"));
        auto* banner = app.control<QLabel>(kCard, QStringLiteral("lblDismesso"));
        QVERIFY(banner->isHidden());

        // With the second card current, the dialog must open with optVenduto preselected and a
        // prefilled date, which the test then overwrites with an earlier day.
        click(app, kCard, QStringLiteral("btnDismissione"));
        QVERIFY(app.screen(kDialog));
        QVERIFY(app.control<QRadioButton>(kDialog, QStringLiteral("optVenduto"))->isChecked());
        QCOMPARE(app.control<QLineEdit>(kDialog, QStringLiteral("txtData"))->text(), QStringLiteral("10/12/2026"));
        app.control<QLineEdit>(kDialog, QStringLiteral("txtData"))->setText(QStringLiteral("02/11/2026"));
        AppHarness::type(app.control(kDialog, QStringLiteral("txtNota")), QStringLiteral("Ceduto a Rossi Srl"));
        click(app, kDialog, QStringLiteral("btnRegistra"));
        QVERIFY(!app.screen(kDialog));
        QVERIFY(!banner->isHidden());
        QCOMPARE(banner->text(), QStringLiteral("VENDUTO IL 02/11/2026"));
        // Record 2 is the one reached through cmdUltimo with two fixtures, and record 1 must stay
        // untouched.
        const VehicleState sold = stored(app, 2);
        QCOMPARE(sold.kind, VehicleState::Kind::Sold);
        QCOMPARE(sold.date, QDate(2026, 11, 2));
        QCOMPARE(sold.note, QStringLiteral("Ceduto a Rossi Srl"));
        QVERIFY(!stored(app, 1).retired());

        // Moving away hides the banner and coming back shows it again, so the banner follows the
        // current card's stored state.
        click(app, kCard, QStringLiteral("cmdPrimo"));
        QVERIFY(banner->isHidden());
        click(app, kCard, QStringLiteral("cmdUltimo"));
        QVERIFY(!banner->isHidden());

        // For a retired vehicle the dialog preselects optInServizio, and registering it clears
        // both the banner and the stored state.
        click(app, kCard, QStringLiteral("btnDismissione"));
        QVERIFY(app.control<QRadioButton>(kDialog, QStringLiteral("optInServizio"))->isChecked());
        click(app, kDialog, QStringLiteral("btnRegistra"));
        QVERIFY(banner->isHidden());
        QVERIFY(!stored(app, 2).retired());
        // No confirmation or other prompt appears anywhere in the round trip.
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // Each row picks an option, types a date and names the single warning expected. The second row
    // uses a day that does not exist in its month, and the third uses the day after the prefilled
    // one.
    void dialog_refusesWhatCannotBeRecorded_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no date") << "optDemolito"
                                 << ""
                                 << "Attenzione: indicare la data (gg/mm/aaaa).";
        QTest::newRow("not a date") << "optDemolito"
                                    << "31/02/2026"
                                    << "Attenzione: indicare la data (gg/mm/aaaa).";
        QTest::newRow("tomorrow") << "optVenduto"
                                  << "11/12/2026"
                                  << "Attenzione: la data non può essere successiva a oggi.";
        QTest::newRow("already in service") << "optInServizio"
                                            << "10/12/2026"
                                            << "Attenzione: il veicolo è già in servizio.";
    }
    void dialog_refusesWhatCannotBeRecorded() {
        QFETCH(QString, option);
        QFETCH(QString, date);
        QFETCH(QString, warning);
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("1"))});
        app.openArea(kCard);
        click(app, kCard, QStringLiteral("cmdPrimo"));
        click(app, kCard, QStringLiteral("btnDismissione"));
        click(app, kDialog, option);
        app.control<QLineEdit>(kDialog, QStringLiteral("txtData"))->setText(date);
        click(app, kDialog, QStringLiteral("btnRegistra"));
        QCOMPARE(app.dialogs().texts(), QStringList{warning});
        QVERIFY(app.screen(kDialog)); // stays open to be corrected
        // A refused entry must not create the state file at all.
        QVERIFY(!QFile::exists(app.path(QLatin1String(VehicleLife::kFileName))));
    }

    // Only a stored card has a state; a state that cannot be written is told and nothing changes.
    void card_newOrUnwritable_isTold() {
        AppHarness app;
        app.openArea(kCard);
        // No fixture exists yet, so the card is new and the dialog is refused before it opens.
        click(app, kCard, QStringLiteral("btnDismissione"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Attenzione: un veicolo si può segnare come venduto o demolito soltanto "
                                            "dopo che la sua scheda è stata inserita in archivio.")});
        QVERIFY(!app.screen(kDialog));

        app.dialogs().clear();
        // The fixture is written after the area is open, and cmdPrimo must still reach it.
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("1"))});
        // A directory at the state file's path makes the write fail.
        QVERIFY(QDir().mkdir(app.path(QLatin1String(VehicleLife::kFileName)))); // a folder where the file goes
        click(app, kCard, QStringLiteral("cmdPrimo"));
        click(app, kCard, QStringLiteral("btnDismissione"));
        click(app, kDialog, QStringLiteral("btnRegistra"));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        // After the error the dialog stays open and the banner stays hidden, so nothing is applied
        // when the write fails.
        QVERIFY(app.screen(kDialog));
        QVERIFY(app.control<QLabel>(kCard, QStringLiteral("lblDismesso"))->isHidden());
    }
};

// The .moc include that follows supplies the Q_OBJECT meta-code the private slots need to run as
// test functions.
VESTRANO_TEST(VehicleLifeCardTest)
#include "vehicle_life_card_test.moc"
