/*
 * Drives the cost screen through an app harness to check voiding and restoring an entry as a user
 * sees it. It covers the void dialog and its required reason, the refusal to save a voided entry,
 * and the entry's absence from the unpaid list and the search total while it is still listed. It
 * also covers the note on printouts and the refusal to void unsaved entries. The harness records
 * the message boxes shown and replays queued answers, and tests compare the year file byte for
 * byte to show that voiding never rewrites the entry itself.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/expected_texts.h"
#include "support/pdf_reader.h"
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "costs/cost_list.h"
#include "history/voided_costs.h"
#include "lists/result_list.h"
#include "storage/file_storage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

using C = TSchedaCosto;
const QString kCosts = QStringLiteral("frmCosti");
const QString kDialog = QStringLiteral("frmAnnullaCosto");
// This is the warning a save of a voided entry must raise, checked word for word in two tests.
const QString kVoidedNotSaved = QStringLiteral(
    "Attenzione: la scheda corrente è annullata e non può essere salvata.\n\r\n\rPer modificarla è necessario prima "
    "ripristinarla.");

// Each entry starts unpaid so it can show up in the unpaid list.
TSchedaCosto entry(const QString& tag, const QString& amount) {
    TSchedaCosto e = fixtures::costEntry(tag, QStringLiteral("2026"));
    e[C::Saldato] = C::unpaid();
    e[C::Importo] = amount;
    return e;
}

QString position(AppHarness& app) {
    return app.control<QLabel>(kCosts, QStringLiteral("lblPosizione"))->text();
}

// Voided means the mark and the restore command are visible and the void command is hidden; a
// mixed state is logged and counts as not voided. isVisibleTo asks relative to the screen, so it
// answers even while the screen is not on display.
bool shownVoided(AppHarness& app) {
    QWidget* screen = app.screen(kCosts);
    const bool mark = app.control(kCosts, QStringLiteral("lblAnnullata"))->isVisibleTo(screen);
    const bool restore = app.control(kCosts, QStringLiteral("cmdRipristinaScheda"))->isVisibleTo(screen);
    const bool voidCommand = app.control(kCosts, QStringLiteral("cmdAnnullaScheda"))->isVisibleTo(screen);
    if (mark != restore || mark == voidCommand)
        qWarning("the voided mark and the two commands disagree");
    return mark && restore && !voidCommand;
}

void tool(AppHarness& app, const char* name) {
    AppHarness::click(app.control(kCosts, QString::fromLatin1(name)));
}

// Runs pending deferred deletions, so QPointer handles to dialogs that were closed and scheduled
// for deletion turn null before the next step.
void dropClosedDialogs() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class VoidedCostScreenTest : public QObject {
    Q_OBJECT
private slots:
    void voidAndRestore_theEntryStaysAndLeavesTheLists() {
        AppHarness app;
        const QString year = app.path(QStringLiteral("2026.eur"));
        fixtures::writeCosts(year, {entry(QStringLiteral("a"), QStringLiteral("10,00")),
                                    entry(QStringLiteral("b"), QStringLiteral("200,50")),
                                    entry(QStringLiteral("c"), QStringLiteral("5,25"))});
        // A snapshot of the year file, used later to show that voiding, refused saves and
        // restoring leave it untouched.
        const QByteArray stored = fixtures::readFile(year);
        QVERIFY(app.openCostYear(QStringLiteral("2026")));
        tool(app, "cmdPrimo");
        tool(app, "cmdAvanti");
        // The second entry, b at 200,50, is the one voided below.
        QCOMPARE(position(app), QStringLiteral("2"));
        QVERIFY(!shownVoided(app));

        tool(app, "cmdAnnullaScheda");
        QPointer<QWidget> dialog = app.screen(kDialog);
        QVERIFY(dialog);
        AppHarness::activate(dialog);
        QCOMPARE(app.control<QLineEdit>(kDialog, QStringLiteral("txtData"))->text(), QStringLiteral("10/12/2026"));
        QCOMPARE(AppHarness::focused(), app.control(kDialog, QStringLiteral("txtMotivo")));
        // Confirming with an empty reason only warns; the dialog stays open.
        AppHarness::click(app.control(kDialog, QStringLiteral("btnAnnullaScheda")));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Attenzione: indicare il motivo dell'annullamento.")});
        QVERIFY(dialog && dialog->isVisible());
        app.dialogs().clear();
        AppHarness::type(app.control(kDialog, QStringLiteral("txtMotivo")), QStringLiteral("Registrata due volte"));
        AppHarness::click(app.control(kDialog, QStringLiteral("btnAnnullaScheda")));
        dropClosedDialogs();
        // The dialog was deleted once it closed, so the guarded pointer is null.
        QVERIFY(!dialog);
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().at(0).kind, QStringLiteral("information"));
        QVERIFY(shownVoided(app));
        QCOMPARE(app.control<QLabel>(kCosts, QStringLiteral("lblMotivoAnnullamento"))->text(),
                 QStringLiteral("Annullata il 10/12/2026. Motivo: Registrata due volte"));

        // Saving it as if it were live is refused, and nothing is written.
        app.dialogs().clear();
        tool(app, "cmdSalva");
        QCOMPARE(app.dialogs().texts(), QStringList{kVoidedNotSaved});
        QCOMPARE(fixtures::readFile(year), stored);

        // Browsing away and back shows it voided again; its neighbour is live.
        tool(app, "cmdAvanti");
        QVERIFY(!shownVoided(app));
        tool(app, "cmdIndietro");
        QVERIFY(shownVoided(app));

        // Nothing is left to pay on it.
        tool(app, "cmdSospese");
        QWidget* unpaid = app.screen(QStringLiteral("frmDaSaldare"));
        QVERIFY(unpaid);
        // Only entries a and c remain unpaid: 10,00 + 5,25 = 15,25.
        QCOMPARE(app.control<ResultList>(QStringLiteral("frmDaSaldare"), QStringLiteral("lstRecords"))->count(), 2);
        QCOMPARE(app.control<QLabel>(QStringLiteral("frmDaSaldare"), QStringLiteral("lblTotale"))->text(),
                 QStringLiteral("Totale: € 15,25"));
        unpaid->close();
        dropClosedDialogs();

        // The search still finds it, struck through and out of the total; a double click brings it up.
        app.dialogs().clear();
        // The search is opened from a new blank record, and picking a result must still bring back
        // record 2.
        tool(app, "cmdNuovo");
        tool(app, "cmdTrova");
        const QString search = QStringLiteral("frmTrovaCosti");
        QVERIFY(app.screen(search));
        AppHarness::click(app.control(search, QStringLiteral("btnCerca")));
        ResultList* found = app.control<ResultList>(search, QStringLiteral("lstRecords"));
        QCOMPARE(found->count(), 3);
        // -1 means no struck row yet, a row number means one struck row, and -2 means a second
        // struck row, so the check below fails unless exactly one row is struck.
        int voidedRow = -1;
        for (int row = 0; row < found->count(); ++row)
            if (found->rows()->isStruck(row))
                voidedRow = voidedRow < 0 ? row : -2;
        QVERIFY(voidedRow >= 0);
        QVERIFY(found->rows()->text(voidedRow).startsWith(QStringLiteral("Marca b")));
        QVERIFY(found->rows()->text(voidedRow).endsWith(cost_list::voidedMark()));
        // The total again leaves out b's 200,50.
        QCOMPARE(app.control<QLabel>(search, QStringLiteral("lblTotale"))->text(), QStringLiteral("Totale: € 15,25"));
        found->selectRow(voidedRow);
        // Emitting rowChosen stands in for the double click.
        emit found->rowChosen(voidedRow);
        dropClosedDialogs();
        QCOMPARE(position(app), QStringLiteral("2"));
        QVERIFY(shownVoided(app));

        // Restored, it is live again and can be saved.
        app.dialogs().clear();
        // A queued yes answers the restore confirmation question.
        app.dialogs().queue(true);
        tool(app, "cmdRipristinaScheda");
        QCOMPARE(app.dialogs().prompts().at(0).kind, QStringLiteral("question"));
        QVERIFY(!shownVoided(app));
        QCOMPARE(fixtures::readFile(year), stored);
        FileStorage storage(app.dir());
        QVERIFY(!VoidedCosts::load(storage).isVoided(2026, 2));
        // Voiding and restoring each appended a record to the voided file, giving two records with
        // the restore as the latest.
        QCOMPARE(QFile(app.path(QLatin1String(VoidedCosts::kFileName))).size(), 2 * VoidedCosts::layout().recordSize());
        app.dialogs().clear();
        tool(app, "cmdSalva");
        // Once restored, the entry saves with the usual update message.
        QCOMPARE(app.dialogs().texts(), QStringList{expected_texts::recordUpdated()});
    }

    // A paper copy of a voided entry says so; a live one prints as before.
    void printout_ofAVoidedEntrySaysSo() {
        AppHarness app;
        fixtures::writeCosts(app.path(QStringLiteral("2026.eur")),
                             {entry(QStringLiteral("a"), QStringLiteral("10,00"))});
        FileStorage storage(app.dir());
        CostVoid change;
        change.year = 2026;
        change.entryId = 1;
        change.reason = QStringLiteral("Doppione");
        change.date = QDate(2026, 12, 9);
        // Entry 1 is voided directly through storage before the screen opens, so the screen must
        // pick up the void on load.
        VoidedCosts::record(storage, change);
        QVERIFY(app.openCostYear(QStringLiteral("2026")));
        for (const bool voided : {true, false}) {
            if (!voided) {
                // On the second pass the entry is restored first, answering yes to the question.
                app.dialogs().queue(true);
                tool(app, "cmdRipristinaScheda");
            }
            tool(app, "cmdPrimo");
            app.dialogs().queue(true);
            // These are the queued answers for the prompts the print command raises.
            app.dialogs().queue(QStringLiteral("1"));
            tool(app, "cmdStampa");
            // Print jobs accumulate across passes: one after the first print, two after the
            // second.
            QCOMPARE(app.printing().jobs.size(), voided ? 1 : 2);
            const QString text = pdf::pages(app.printing().jobs.last().pdf).join(u'\n');
            QVERIFY2(text.contains(QStringLiteral("Importo pagato:")), qPrintable(text));
            QCOMPARE(text.contains(QStringLiteral("Scheda annullata:")), voided);
            QCOMPARE(text.contains(QStringLiteral("Annullata il 09/12/2026. Motivo: Doppione")), voided);
        }
    }

    void unsavedEntry_cannotBeVoided() {
        AppHarness app;
        QVERIFY(app.openCostYear(QStringLiteral("2026")));
        // On a freshly opened year with no saved entry, voiding is refused before the dialog opens
        // and no voided file is written.
        tool(app, "cmdAnnullaScheda");
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral(
                     "Attenzione: solo una scheda salvata in archivio può essere annullata o ripristinata.")});
        QVERIFY(!app.screen(kDialog));
        QVERIFY(!QFile::exists(app.path(QLatin1String(VoidedCosts::kFileName))));
    }

    // Another copy voided the entry after this screen showed it live: the save still refuses.
    void voidedByAnotherCopy_saveRefused() {
        AppHarness app;
        const QString year = app.path(QStringLiteral("2026.eur"));
        fixtures::writeCosts(year, {entry(QStringLiteral("a"), QStringLiteral("10,00"))});
        const QByteArray stored = fixtures::readFile(year);
        QVERIFY(app.openCostYear(QStringLiteral("2026")));
        tool(app, "cmdPrimo");
        QVERIFY(!shownVoided(app));
        // A second storage on the same folder plays the other copy and voids entry 1 after the
        // screen showed it live.
        FileStorage other(app.dir());
        CostVoid change;
        change.year = 2026;
        change.entryId = 1;
        change.reason = QStringLiteral("Errata");
        change.date = QDate(2026, 12, 9);
        VoidedCosts::record(other, change);
        tool(app, "cmdSalva");
        QCOMPARE(app.dialogs().texts(), QStringList{kVoidedNotSaved});
        // The refused save also brings the screen up to date, so it now shows the entry voided.
        QVERIFY(shownVoided(app));
        QCOMPARE(fixtures::readFile(year), stored);
    }
};

VESTRANO_TEST(VoidedCostScreenTest)

#include "voided_cost_screen_test.moc"
