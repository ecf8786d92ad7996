/*
 * Drives the backup features through the running program with a fake clock and scripted dialogs:
 * the backup taken at login and its age warning, the watch that backs up saved changes while the
 * program is open or closing, and the Backup screen's list, verify, backup-now and restore
 * buttons. Each test builds its own AppHarness with the password store written and the clock set
 * to kNow. It prepares archives with backup::takeBackup or fixture files, then starts the program
 * and logs in or opens the screen. Work runs on the BackupRunner, so tests call waitForEnd before
 * reading the backup folder or the dialog texts, and dialog answers are queued before the click
 * that asks them.
 */
#include "support/app_harness.h"
#include "support/other_copy_lock.h"
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "backup/backup_folder.h"
#include "backup/backup_job.h"
#include "backup/backup_runner.h"
#include "backup/backup_screen.h"
#include "ui/shared_messages.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>

namespace {

// The instant every test sets the clock to; archive names and the dates in messages follow from
// it, so a backup taken now is named with _2026-03-14_093000.zip and one taken a day earlier shows
// as 13/03/2026 09:30:00.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30, 0));

// Types the delivered password into the password screen and presses Return; in the tests below,
// that login is what starts the backup check.
void login(AppHarness& app) {
    auto* field = app.control<QLineEdit>(QStringLiteral("frmPassword"), QStringLiteral("txtPassword"));
    AppHarness::type(field, QStringLiteral("bicchierelungo"));
    AppHarness::press(field, Qt::Key_Return);
}

// The backup screen opened from the main menu, once its list is read.
BackupScreen* openBackupScreen(AppHarness& app) {
    app.startAtMainMenu();
    AppHarness::click(app.control(QStringLiteral("frmAvvio"), QStringLiteral("btnBackup")));
    auto* screen = qobject_cast<BackupScreen*>(app.screen(QStringLiteral("frmBackup")));
    // Waits with qWaitFor's default timeout for the list to finish reading; gives nullptr if it
    // never does or if the screen is not a BackupScreen, so callers check for both.
    if (screen && !QTest::qWaitFor([screen] { return !screen->isLoading(); }))
        return nullptr;
    return screen;
}

} // namespace

class BackupScreenTest : public QObject {
    Q_OBJECT
private slots:
    void afterThePassword_backupWhenDue_warningWhenOld_data() {
        // Each row sets the age of the newest archive before start and what must follow: an
        // archive an hour old skips the login backup, one a day old does not, and only at eight
        // days is the warning shown.
        QTest::addColumn<int>("hoursSinceNewest"); // -1: no backup yet
        QTest::addColumn<bool>("aheadToo");        // and one left by a copy whose clock is three days ahead
        QTest::addColumn<bool>("backupRuns");
        QTest::addColumn<QString>("warning");
        // For the eight-day rows, kNow minus 192 hours is 06/03/2026, the date the warning names;
        // the lines are split by \n\r\n\r as the dialog shows them.
        const QString eightDays = QStringLiteral(
            "Attenzione: l'ultimo backup dei dati risale al 06/03/2026, 8 giorni "
            "fa.\n\r\n\rUn nuovo backup viene eseguito ora nella cartella Backup.");
        QTest::newRow("first run") << -1 << false << true << "";
        QTest::newRow("an hour ago") << 1 << false << false << "";
        QTest::newRow("a day ago") << 24 << false << true << "";
        QTest::newRow("eight days ago") << 8 * 24 << false << true << eightDays;
        // An archive dated three days in the future does not hide the warning or stop the run: the
        // date named is still the eight-day-old one.
        QTest::newRow("eight days ago, and one dated ahead") << 8 * 24 << true << true << eightDays;
    }
    void afterThePassword_backupWhenDue_warningWhenOld() {
        QFETCH(int, hoursSinceNewest);
        QFETCH(bool, aheadToo);
        QFETCH(bool, backupRuns);
        QFETCH(QString, warning);
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        // Archive dated kNow minus the given hours, taken before the program starts, so the
        // program finds it already there.
        if (hoursSinceNewest >= 0)
            QVERIFY(backup::takeBackup(app.dir(), kNow.addSecs(-3600 * hoursSinceNewest)).ok);
        if (aheadToo)
            QVERIFY(backup::takeBackup(app.dir(), kNow.addDays(3)).ok);
        // Counted before start, so the later check compares with whatever the rows put in the
        // folder.
        const int before = backup::listIn(app.dir()).size();
        app.start();
        BackupRunner& runner = app.program().backups();
        // The spy must be attached before login, because the backup starts while the login is
        // handled.
        QSignalSpy started(&runner, &BackupRunner::started);
        login(app);

        // Only the main menu stays on screen; the warning is recorded by the harness's dialogs
        // rather than being a screen.
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
        QCOMPARE(started.size(), backupRuns ? 1 : 0);
        if (backupRuns) {
            // The main menu's progress bar is shown while the backup runs and hidden once
            // waitForEnd returns.
            QVERIFY(app.control(QStringLiteral("frmAvvio"), QStringLiteral("barBackup"))->isVisible());
            runner.waitForEnd();
            QVERIFY(!app.control(QStringLiteral("frmAvvio"), QStringLiteral("barBackup"))->isVisible());
        }
        QCOMPARE(backup::listIn(app.dir()).size(), before + (backupRuns ? 1 : 0));
        QCOMPARE(app.dialogs().texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    // Saved work does not wait for the next day's login: the first data saved, changes while the
    // program stays open for hours, and changes at closing each get a backup.
    void whileOpen_backsUpSavedChanges_data() {
        // With firstRun the folder starts with no data and no archive. Otherwise one vehicle is
        // written and archived an hour before start, so login takes no backup, and at 60 and 180
        // minutes on that archive is two and four hours old.
        QTest::addColumn<bool>("firstRun"); // else a backup holding data was taken an hour before
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("backupRuns");
        QTest::newRow("first data saved") << true << true << 10 << true;
        QTest::newRow("saved, an hour on") << false << true << 60 << false;
        QTest::newRow("saved, three hours on") << false << true << 180 << true;
        // Without a save, even a day later checkWhileOpen takes no backup: the watch needs saved
        // changes, not just time.
        QTest::newRow("nothing saved, a day on") << false << false << 24 * 60 << false;
    }
    void whileOpen_backsUpSavedChanges() {
        QFETCH(bool, firstRun);
        QFETCH(bool, save);
        QFETCH(int, minutesLater);
        QFETCH(bool, backupRuns);
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        if (!firstRun) {
            fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
            QVERIFY(backup::takeBackup(app.dir(), kNow.addSecs(-3600)).ok);
        }
        app.start();
        BackupRunner& runner = app.program().backups();
        login(app);
        // Lets any login backup finish first, so it is inside the count taken next.
        runner.waitForEnd();
        const int before = backup::listIn(app.dir()).size();
        if (save)
            fixtures::writeVehicles(app.dir(),
                                    {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
        app.clock().set(kNow.addSecs(60 * minutesLater));

        // checkWhileOpen returns whether it started a backup; the clock was moved on after the
        // save so the elapsed time counts.
        QCOMPARE(runner.checkWhileOpen(), backupRuns);
        runner.waitForEnd();
        QCOMPARE(backup::listIn(app.dir()).size(), before + (backupRuns ? 1 : 0));
        if (backupRuns) {
            // Relies on listIn giving the newest archive first; it holds the two vehicles A and B
            // and is marked as automatic.
            const backup::Summary newest = backup::summarise(backup::listIn(app.dir()).first());
            QCOMPARE(newest.cards, 2);
            QCOMPARE(newest.occasion, backup::Occasion::Automatic);
            QVERIFY(!runner.checkWhileOpen()); // those changes are in a backup now
        }
        QCOMPARE(app.dialogs().texts(), QStringList());
    }

    void closing_backsUpChangesNoBackupHolds_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("after changes") << true;
        QTest::newRow("without changes") << false;
    }
    // Closing with an archive ten minutes old that holds one vehicle: atClose adds an archive only
    // when a save changed the data since.
    void closing_backsUpChangesNoBackupHolds() {
        QFETCH(bool, save);
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
        QVERIFY(backup::takeBackup(app.dir(), kNow.addSecs(-600)).ok);
        app.start();
        login(app);
        if (save)
            fixtures::writeVehicles(app.dir(),
                                    {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
        app.clock().set(kNow.addSecs(60));

        // atClose returns with the runner idle, so no waitForEnd is needed before listing the
        // folder.
        app.program().backups().atClose();
        QVERIFY(!app.program().backups().isRunning());
        const QList<backup::BackupFile> all = backup::listIn(app.dir());
        QCOMPARE(all.size(), save ? 2 : 1);
        // The newest archive holds two cards after the save, or is the one taken before start with
        // one card.
        QCOMPARE(backup::summarise(all.first()).cards, save ? 2 : 1);
    }

    void screen_saysEachBackupsKind_andVerifiesTheChosenOne() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
        // Three entries, newest first on screen: a file named like yesterday's backup but not a
        // zip, a plain takeBackup two days back shown as manual, and an automatic one three days
        // back.
        QVERIFY(backup::takeBackup(app.dir(), kNow.addDays(-3), nullptr, {backup::Occasion::Automatic, {}}).ok);
        QVERIFY(backup::takeBackup(app.dir(), kNow.addDays(-2)).ok);
        // Naming the file with fileNameFor makes the list take it as a backup, so the screen has
        // to cope with an unreadable one.
        fixtures::writeFile(backup::folderIn(app.dir()) + u'/' + backup::fileNameFor(kNow.addDays(-1)), "not a zip");

        BackupScreen* screen = openBackupScreen(app);
        QVERIFY(screen && !screen->isLoading());
        auto* grid = screen->findChild<QTableView*>(QStringLiteral("grdBackup"));
        QCOMPARE(grid->model()->rowCount(), 3);
        // Column 6 holds the kind of each backup, read row by row in the grid's order.
        const QStringList kinds = {grid->model()->index(0, 6).data().toString(),
                                   grid->model()->index(1, 6).data().toString(),
                                   grid->model()->index(2, 6).data().toString()};
        QCOMPARE(kinds, (QStringList{QStringLiteral("non indicato"), QStringLiteral("manuale"),
                                     QStringLiteral("automatico")}));

        auto* verify = screen->findChild<QWidget*>(QStringLiteral("cmdVerifica"));
        // Verify stays disabled until a row is selected.
        QVERIFY(!verify->isEnabled());
        // Verdicts in row order: row 0 is the broken file, reported as an error; row 1 is the
        // manual archive, whose files match the SHA-256 digests recorded with it.
        const QStringList verdicts = {
            QStringLiteral("Impossibile leggere il backup Vestrano_2026-03-13_093000.zip: il file non è un archivio "
                           "zip integro."),
            QStringLiteral("Il backup Vestrano_2026-03-12_093000.zip è integro: 2 file confrontati con le impronte "
                           "SHA-256 registrate quando è stato scritto."),
        };
        for (int row = 0; row < verdicts.size(); ++row) {
            // Cleared so each verdict is compared alone.
            app.dialogs().clear();
            grid->selectRow(row);
            QVERIFY(verify->isEnabled());
            AppHarness::click(verify);
            // Verification runs on the runner, so the verdict appears only after waitForEnd.
            app.program().backups().waitForEnd();
            QCOMPARE(app.dialogs().texts(), QStringList{verdicts[row]});
            QCOMPARE(app.dialogs().prompts().first().kind,
                     row == 0 ? QStringLiteral("error") : QStringLiteral("information"));
            // The screen reads its list again after a verify; the next selection waits for that.
            QTRY_VERIFY(!screen->isLoading());
        }
    }

    // The watch may start a backup while the restore question is up: the restore is then not
    // silently dropped.
    void restoreAnsweredWhileABackupStarts_isToldNotDropped() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        QVERIFY(backup::takeBackup(app.dir(), kNow.addDays(-1)).ok);
        BackupScreen* screen = openBackupScreen(app);
        QVERIFY(screen && !screen->isLoading());
        screen->findChild<QTableView*>(QStringLiteral("grdBackup"))->selectRow(0);
        BackupRunner& runner = app.program().backups();
        // The hook starts an automatic backup at the moment the restore question is shown, and the
        // queued Yes then answers it.
        app.dialogs().onPrompt = [&runner](const Prompt& prompt) {
            if (prompt.kind == QLatin1String("question"))
                runner.startBackup(BackupRunner::Job::Automatic);
        };
        app.dialogs().queue(true);
        AppHarness::click(screen->findChild<QWidget*>(QStringLiteral("cmdRipristina")));
        // The automatic job is still the one running: the restore did not take its place.
        QCOMPARE(runner.job(), BackupRunner::Job::Automatic);
        runner.waitForEnd();
        // Two texts: the restore question, then the notice that the restore can start once the
        // backup ends.
        QCOMPARE(app.dialogs().texts().size(), 2);
        QCOMPARE(app.dialogs().texts().last(),
                 QStringLiteral("È in corso un backup dei dati: il ripristino si potrà avviare quando sarà finito."));
    }

    void automaticBackupThatFails_tellsWhy() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        // A plain file named Backup where the backup folder goes makes creating the folder fail;
        // the message gives its path with native separators.
        fixtures::writeFile(app.path(QStringLiteral("Backup")), "a file where the folder goes");
        app.start();
        login(app);
        app.program().backups().waitForEnd();
        // Exactly one prompt, an error, and no other dialog about the failure.
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        QCOMPARE(
            app.dialogs().prompts().first().text,
            QStringLiteral("Il backup automatico dei dati non è riuscito: impossibile creare la cartella %1.\n\r\n\r"
                           "I backup precedenti non sono stati modificati.")
                .arg(QDir::toNativeSeparators(app.path(QStringLiteral("Backup")))));
    }

    // Another copy holding a record file for the whole wait: asked like a save, tried again on Yes.
    void backupNow_whileAnotherCopyWrites_asksToRetry() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
        BackupScreen* screen = openBackupScreen(app);
        QVERIFY(screen && !screen->isLoading());
        // Kept in scope for both clicks below.
        const ShortLockWait shortWait;
        // Holds the vehicles file as another copy of the program would while it writes.
        OtherCopyLock other(app.path(QStringLiteral("Parco_Automezzi.pro")));
        // Yes retries once and No gives up, so the message appears exactly twice and no archive is
        // written.
        app.dialogs().queue(true);
        app.dialogs().queue(false);
        AppHarness::click(screen->findChild<QWidget*>(QStringLiteral("cmdBackup")));
        QTRY_COMPARE(app.dialogs().texts().size(), 2);
        app.program().backups().waitForEnd();
        QCOMPARE(app.dialogs().texts(), QStringList(2, shared_messages::anotherCopyWriting()));
        QVERIFY(backup::listIn(app.dir()).isEmpty());

        // With the lock gone the same button succeeds, the archive named from kNow.
        other.release();
        app.dialogs().clear();
        AppHarness::click(screen->findChild<QWidget*>(QStringLiteral("cmdBackup")));
        app.program().backups().waitForEnd();
        QCOMPARE(app.dialogs().texts(), QStringList{QStringLiteral("Backup eseguito: Vestrano_2026-03-14_093000.zip")});
        QTRY_VERIFY(!screen->isLoading());
    }

    void screen_listsBackups_backsUpNow_andRestores() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(),
                                {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
        // A file of 3 × 1627 bytes, which the list shows in column 3 as 2026: 3.
        fixtures::writeFile(app.path(QStringLiteral("2026.eur")), QByteArray(3 * 1627, ' '));
        // Archive dated yesterday with vehicles A and B; after it the data is changed to only C,
        // so the restore has something to undo.
        const backup::Outcome first = backup::takeBackup(app.dir(), kNow.addDays(-1));
        QVERIFY(first.ok);
        const QByteArray cardsThen = fixtures::readFile(app.path(QStringLiteral("Parco_Automezzi.pro")));
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("C"))});
        const QByteArray cardsNow = fixtures::readFile(app.path(QStringLiteral("Parco_Automezzi.pro")));

        BackupScreen* screen = openBackupScreen(app);
        QVERIFY(screen && !screen->isLoading());
        auto* grid = screen->findChild<QTableView*>(QStringLiteral("grdBackup"));
        QCOMPARE(grid->model()->rowCount(), 1);
        // Column 0 is the archive's date, column 2 its number of cards.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("13/03/2026 09:30:00"));
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("2"));
        QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("2026: 3"));

        AppHarness::click(screen->findChild<QWidget*>(QStringLiteral("cmdBackup")));
        app.program().backups().waitForEnd();
        // The new archive comes first in the list and holds the single card C.
        QCOMPARE(app.dialogs().texts(), QStringList{QStringLiteral("Backup eseguito: Vestrano_2026-03-14_093000.zip")});
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("1"));

        // Restore the older one, after saying yes.
        app.dialogs().clear();
        auto* restore = screen->findChild<QWidget*>(QStringLiteral("cmdRipristina"));
        QVERIFY(!restore->isEnabled());
        // Row 1 is yesterday's archive; restore is enabled only once a row is selected.
        grid->selectRow(1);
        QVERIFY(restore->isEnabled());
        // The first answer is No: nothing starts. The second click is answered Yes.
        app.dialogs().queue(false);
        AppHarness::click(restore);
        QVERIFY(!app.program().backups().isRunning());
        app.dialogs().queue(true);
        AppHarness::click(restore);
        // The screen stays while the files are swapped: nothing else of this copy can save meanwhile.
        screen->reject();
        QVERIFY(screen->isVisible());
        app.program().backups().waitForEnd();
        const QStringList texts = app.dialogs().texts();
        // Three texts: texts[0] is the question, which defaults to No, and texts[2] the completion
        // notice naming the folder where the data from before was put.
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0], QStringLiteral("Ripristinare i dati com'erano al backup del 13/03/2026 09:30:00?\r\n\r\n"
                                          "I dati attuali vengono messi da parte nella cartella Backup. Finché il "
                                          "ripristino non è finito, nessuna copia del programma può salvare in questa "
                                          "cartella dei dati."));
        QVERIFY(app.dialogs().prompts().at(0).defaultNo);
        QCOMPARE(texts[2], QStringLiteral("Ripristino completato.\n\r\n\rI dati di prima del ripristino sono nella "
                                          "cartella Backup, in Prima_del_ripristino_2026-03-14_093000."));
        // The vehicles file is back as it was in yesterday's archive, and the file it replaced is
        // in the safety folder named from kNow.
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("Parco_Automezzi.pro"))), cardsThen);
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("Backup/Prima_del_ripristino_2026-03-14_093000/"
                                                            "Parco_Automezzi.pro"))),
                 cardsNow);

        // The safety folder is listed, and restoring it brings the data back.
        QTRY_COMPARE(grid->model()->rowCount(), 3);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(grid->model()->index(1, 6).data().toString(), QStringLiteral("prima di un ripristino"));
        QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("1"));
        auto* verify = screen->findChild<QWidget*>(QStringLiteral("cmdVerifica"));
        grid->selectRow(0);
        QVERIFY(verify->isEnabled());
        app.dialogs().clear();
        grid->selectRow(1);
        QVERIFY(!verify->isEnabled()); // plain files, no check list to verify against
        // Restoring the safety folder names it in the question as the data from before the restore
        // at 14/03/2026 09:30:00, and brings back the card C saved before it.
        app.dialogs().queue(true);
        AppHarness::click(restore);
        app.program().backups().waitForEnd();
        QCOMPARE(app.dialogs().texts().first(),
                 QStringLiteral("Ripristinare i dati com'erano prima del ripristino del 14/03/2026 09:30:00?\r\n\r\n"
                                "I dati attuali vengono messi da parte nella cartella Backup. Finché il "
                                "ripristino non è finito, nessuna copia del programma può salvare in questa "
                                "cartella dei dati."));
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("Parco_Automezzi.pro"))), cardsNow);
        QTRY_VERIFY(!screen->isLoading());
    }
};

VESTRANO_TEST(BackupScreenTest)
#include "backup_screen_test.moc"
