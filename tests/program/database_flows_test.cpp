/*
 * Drives the program's screens through AppHarness on a fresh PostgreSQL database for each test,
 * then checks the tables directly with SQL through the same PgStorage. Helpers fill the card
 * screen and the cost screen control by control and read them back, and saveCardsAndEntries saves
 * a batch of both. For the tests of concurrent copies, startOtherCopy runs this same test binary
 * again on the otherCopyAtWork slot, with two environment variables naming the database and the
 * task, and finished waits for that process to succeed. init requires a server and gives each test
 * an empty database.
 */
#include "support/app_harness.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "costs/cost_record.h"
#include "lists/result_list.h"
#include "storage/pg_storage.h"
#include "storage/record_layouts.h"
#include "ui/picture_box.h"
#include "vehicles/vehicle_record.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

namespace {

using F = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");
const QString kAttach = QStringLiteral("frmAllegaCartella");

// Sets a card field through the line edit that the card screen names after that field.
void setField(AppHarness& app, F::Field f, const QString& value) {
    app.control<QLineEdit>(kCard, F::controlName(f))->setText(value);
}
void clickTool(AppHarness& app, const QString& name) {
    AppHarness::click(app.control(kCard, name));
}
// Fills the four fields that every saved card in these tests gets: type, make, model and plate.
void fillCard(AppHarness& app, const QString& targa) {
    setField(app, F::Tipo, QStringLiteral("Furgone"));
    setField(app, F::Marca, QStringLiteral("Citroën"));
    setField(app, F::Modello, QStringLiteral("Jumper"));
    setField(app, F::Targa, targa);
}

const QString kCosts = QStringLiteral("frmCosti");
const QString kCardInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kCardUpdated = QStringLiteral(
    "Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kEntrySaved = QStringLiteral("La scheda corrente è stata salvata in archivio.");

// Cost controls are either line edits or editable combo boxes; any other kind fails the test.
void setCost(AppHarness& app, const char* name, const QString& value) {
    QWidget* w = app.control(kCosts, QString::fromLatin1(name));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(value);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(value);
    else
        QFAIL(name);
}
QString costText(AppHarness& app, const char* name) {
    QWidget* w = app.control(kCosts, QString::fromLatin1(name));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    // Any other control is read as the label of that name, as lblPosizione is.
    return app.control<QLabel>(kCosts, QString::fromLatin1(name))->text();
}
void fillEntry(AppHarness& app, const QString& targa, const QString& amount) {
    setCost(app, "txtVeicolo", QStringLiteral("Furgone"));
    setCost(app, "txtMarca", QStringLiteral("Citroën"));
    setCost(app, "txtModello", QStringLiteral("Jumper"));
    setCost(app, "txtTarga", targa);
    setCost(app, "txtGiorno", QStringLiteral("05"));
    setCost(app, "txtMese", QStringLiteral("Marzo"));
    setCost(app, "txtCausale", QStringLiteral("Tagliando"));
    setCost(app, "txtImporto", amount);
}

ResultList* rowsOf(AppHarness& app, const QString& screen) {
    return app.control<ResultList>(screen, QStringLiteral("lstRecords"));
}
// Pending events are processed first, so the list is laid out and the row has a valid rectangle.
// The single click selects the row before the double click opens it.
void doubleClickRow(ResultList* list, int row) {
    QCoreApplication::processEvents();
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QVERIFY(r.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// What a second copy of the program does when the tests run this binary again as one.
const char* const kCopyDatabase = "VESTRANO_FLOW_DATABASE";
const char* const kCopyTask = "VESTRANO_FLOW_TASK";
// Each copy saves twelve cards and eight cost entries.
constexpr int kCardsEach = 12;
constexpr int kEntriesEach = 8;

// Starts this test program again as another copy of the program doing `task` on `url`.
std::unique_ptr<QProcess> startOtherCopy(const QString& url, const QString& task) {
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCopyDatabase), url);
    env.insert(QString::fromLatin1(kCopyTask), task);
    copy->setProcessEnvironment(env);
    // Merged channels let finished print everything the copy wrote in one warning.
    copy->setProcessChannelMode(QProcess::MergedChannels);
    // Runs only the otherCopyAtWork slot of this class in the child process.
    copy->start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("DatabaseFlowsTest"), QStringLiteral("otherCopyAtWork")});
    return copy;
}

bool finished(QProcess& copy) {
    // Waits up to three minutes. A crash or a nonzero exit, such as a failed check in the copy,
    // counts as not finished and prints the copy's output.
    const bool done = copy.waitForFinished(180000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
    if (!done)
        qWarning("%s", copy.readAll().constData());
    return done;
}

// Saves new cards (`prefix` + number) through the card screen and new cost entries of 2026
// through the cost screen, each told saved, at the number the screen shows.
void saveCardsAndEntries(AppHarness& app, const QString& prefix) {
    app.openArea(kCard);
    for (int i = 0; i < kCardsEach; ++i) {
        clickTool(app, QStringLiteral("cmdNuovo"));
        fillCard(app, prefix + QString::number(i));
        clickTool(app, QStringLiteral("cmdSalva"));
        // The dialog texts accumulate, so the message for the i-th save is at index i.
        QCOMPARE(app.dialogs().texts().value(i), kCardInserted);
    }
    // Cleared between the two batches so that the entries' messages start again at index zero.
    app.dialogs().clear();
    AppHarness::click(app.control(kCard, QStringLiteral("cmdEsci")));
    QVERIFY(app.openCostYear(QStringLiteral("2026")));
    for (int i = 0; i < kEntriesEach; ++i) {
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdNuovo")));
        fillEntry(app, prefix + QString::number(i), QStringLiteral("10"));
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        QCOMPARE(app.dialogs().texts().value(i), kEntrySaved);
    }
}

} // namespace

// The screens on a fleet kept in PostgreSQL, as a user meets them.
class DatabaseFlowsTest : public QObject {
    Q_OBJECT

    QString m_url;
    // Shared by the test and the harness, so what the screens save can be read back with sql().
    std::shared_ptr<PgStorage> m_database;

    void onDatabase(AppHarness& app) { app.context().storage = m_database; }
    PgConnection& sql() { return m_database->connection(); }

private slots:
    void init() {
        VESTRANO_REQUIRE_POSTGRES();
        // Each test gets a fresh database, so numbering starts at one and the tables are empty.
        m_url = ThrowAwayPostgres::instance().freshDatabase();
        m_database = std::make_shared<PgStorage>(m_url);
    }

    // Not a test of its own: the body of the other copy that the tests below start as a process.
    void otherCopyAtWork() {
        const QString url = qEnvironmentVariable(kCopyDatabase);
        // In a normal run the variable is unset and the slot is skipped; only a copy started by
        // startOtherCopy runs it.
        if (url.isEmpty())
            QSKIP("run as the other copy by the tests of two copies");
        AppHarness app;
        app.context().storage = std::make_shared<PgStorage>(url);
        const QString task = qEnvironmentVariable(kCopyTask);
        // The change task sets the first card's colour to Rosso and saves it; any other task is
        // used as a plate prefix for saveCardsAndEntries.
        if (task == QLatin1String("change")) {
            app.openArea(kCard);
            clickTool(app, QStringLiteral("cmdPrimo"));
            setField(app, F::Colore, QStringLiteral("Rosso"));
            clickTool(app, QStringLiteral("cmdSalva"));
            QCOMPARE(app.dialogs().texts(), QStringList{kCardUpdated});
        } else {
            saveCardsAndEntries(app, task);
        }
    }

    // A day's work on the database: a card with its road tax due, the deadline list, a cost entry
    // left unpaid, the unpaid list handing it back to be paid, the summary of the year.
    void theMainFlowsWorkOnTheDatabase() {
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        fillCard(app, QStringLiteral("AB123CD"));
        // Two cards are saved, one with its road tax due sooner; the deadline list afterwards
        // holds only that one.
        setField(app, F::ScadBollo, QStringLiteral("14/12/2026"));
        clickTool(app, QStringLiteral("cmdSalva"));
        clickTool(app, QStringLiteral("cmdNuovo"));
        fillCard(app, QStringLiteral("ZZ999ZZ"));
        setField(app, F::ScadBollo, QStringLiteral("30/06/2027"));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(), (QStringList{kCardInserted, kCardInserted}));
        clickTool(app, QStringLiteral("cmdPrimo"));
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::Targa))->text(), QStringLiteral("AB123CD"));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdEsci")));

        app.openArea(QStringLiteral("frmMenuScadenze"));
        AppHarness::click(app.control(QStringLiteral("frmMenuScadenze"), QStringLiteral("btnBollo")));
        const QStringList due = rowsOf(app, QStringLiteral("frmScadBollo"))->texts();
        QCOMPARE(due.size(), 1);
        QVERIFY2(due.first().contains(QStringLiteral("AB123CD")), qPrintable(due.first()));
        AppHarness::click(app.control(QStringLiteral("frmScadBollo"), QStringLiteral("btnChiudi")));
        AppHarness::click(app.control(QStringLiteral("frmMenuScadenze"), QStringLiteral("imgEsci")));

        app.dialogs().clear();
        QVERIFY(app.openCostYear(QStringLiteral("2026")));
        // The first entry is left unpaid; only the second has chkSaldato checked.
        fillEntry(app, QStringLiteral("AB123CD"), QStringLiteral("45,5"));
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdNuovo")));
        fillEntry(app, QStringLiteral("ZZ999ZZ"), QStringLiteral("100"));
        app.control<QCheckBox>(kCosts, QStringLiteral("chkSaldato"))->setChecked(true);
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        QCOMPARE(app.dialogs().texts(), (QStringList{kEntrySaved, kEntrySaved}));
        QCOMPARE(sql().exec("SELECT registro, numero, targa, importo, saldato FROM costi ORDER BY numero").rows(), 2);
        // Entry number one of the year's register has saldato stored as No.
        QCOMPARE(sql().exec("SELECT saldato FROM costi WHERE registro = 2026 AND numero = 1").value(0, 0),
                 QByteArray("No"));

        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSospese")));
        ResultList* unpaid = rowsOf(app, QStringLiteral("frmDaSaldare"));
        QCOMPARE(unpaid->count(), 1);
        // The unpaid list is activated before the double click, which hands the entry back to the
        // cost screen at its position.
        AppHarness::activate(app.screen(QStringLiteral("frmDaSaldare")));
        doubleClickRow(unpaid, 0);
        QCOMPARE(costText(app, "lblPosizione"), QStringLiteral("1"));
        QCOMPARE(costText(app, "txtTarga"), QStringLiteral("AB123CD"));
        app.dialogs().clear();
        app.control<QCheckBox>(kCosts, QStringLiteral("chkSaldato"))->setChecked(true);
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        // Saving the entry again reports it as changed, with the same text as for a changed card.
        QCOMPARE(app.dialogs().texts(), QStringList{kCardUpdated});
        // The paid flag is stored as the UTF-8 text Sì.
        QCOMPARE(sql().exec("SELECT saldato, versione FROM costi WHERE registro = 2026 AND numero = 1").value(0, 0),
                 QStringLiteral("Sì").toUtf8());
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSospese")));
        QCOMPARE(rowsOf(app, QStringLiteral("frmDaSaldare"))->count(), 0);
        AppHarness::click(app.control(QStringLiteral("frmDaSaldare"), QStringLiteral("btnChiudi")));
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdEsci")));

        const QString selection = QStringLiteral("frmMenuRiepSpese");
        app.openArea(selection);
        auto* year = app.control<QLineEdit>(selection, QStringLiteral("txtAnno"));
        year->clear();
        AppHarness::type(year, QStringLiteral("2026"));
        app.control<QComboBox>(selection, QStringLiteral("txtGiornoInizio"))->setEditText(QStringLiteral("01"));
        app.control<QComboBox>(selection, QStringLiteral("txtMeseInizio"))->setEditText(QStringLiteral("Gennaio"));
        app.control<QComboBox>(selection, QStringLiteral("txtGiornoFine"))->setEditText(QStringLiteral("31"));
        app.control<QComboBox>(selection, QStringLiteral("txtMeseFine"))->setEditText(QStringLiteral("Dicembre"));
        // The summary covers the whole year: 45,50 plus 100 gives the total of 145,50 over both
        // entries.
        AppHarness::click(app.control(selection, QStringLiteral("btnVisualizza")));
        QCOMPARE(rowsOf(app, QStringLiteral("frmRiepSpese"))->count(), 2);
        QCOMPARE(app.control<QLabel>(QStringLiteral("frmRiepSpese"), QStringLiteral("lblTotCosti"))->text(),
                 QStringLiteral("145,50"));
        // Nothing since the paid save has added a message.
        QCOMPARE(app.dialogs().texts(), QStringList{kCardUpdated});
    }

    // Two more copies of the program, each its own process, save cards and cost entries while
    // this one does: no number is taken twice or skipped, and every save is there.
    void copiesInSeparateProcessesAppendWithoutCollisions() {
        // Copies B and C start before this copy, A, saves its own batch, so all three write at the
        // same time.
        auto b = startOtherCopy(m_url, QStringLiteral("B"));
        auto c = startOtherCopy(m_url, QStringLiteral("C"));
        AppHarness app;
        onDatabase(app);
        saveCardsAndEntries(app, QStringLiteral("A"));
        QVERIFY(finished(*b));
        QVERIFY(finished(*c));
        // For dense numbering with no repeats, the count, the distinct count and the maximum must
        // all equal the number saved, with the minimum at one. With 3 times 12 cards, the numbers
        // must be exactly 1 to 36, and 36 distinct plates show that each save is its own row.
        const QByteArray dense = "SELECT count(*), count(DISTINCT numero), min(numero), max(numero), "
                                 "count(DISTINCT targa) FROM ";
        const PgResult cards = sql().exec(dense + "veicoli");
        for (int column : {0, 1, 3, 4})
            QCOMPARE(cards.number(0, column), 3 * kCardsEach);
        QCOMPARE(cards.number(0, 2), 1);
        // Entries are checked the same way: 3 times 8 gives 24 in the year's register.
        const PgResult entries = sql().exec(dense + "costi WHERE registro = 2026");
        for (int column : {0, 1, 3, 4})
            QCOMPARE(entries.number(0, column), 3 * kEntriesEach);
        // This copy's browse shows the others' cards at its next action.
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdUltimo"));
        // The last card's position is 36, counting the other copies' cards.
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QString::number(3 * kCardsEach));
    }

    // The other copy, a process of its own, saves the card this one has on screen.
    void aCardChangedByAnotherProcessAsksFirst() {
        // One card is put straight into storage, so it is card number one.
        m_database->vehicles()->append(record_layouts::vehicle().encode(
            {QStringLiteral("Auto"), {}, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("AA000AA")}));
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdPrimo"));
        setField(app, F::Colore, QStringLiteral("Blu"));
        // While the card is open here with Blu typed but not saved, the other process saves Rosso
        // on the same card.
        auto other = startOtherCopy(m_url, QStringLiteral("change"));
        QVERIFY(finished(*other));
        QCOMPARE(sql().exec("SELECT colore FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Rosso"));
        // The overwrite question is answered No first: the database keeps Rosso and the screen
        // keeps Blu.
        app.dialogs().queue(false);
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Un'altra copia del programma ha modificato questa scheda dopo che è stata "
                                            "caricata.\r\n\r\nSovrascrivere le modifiche dell'altra copia?")});
        QCOMPARE(sql().exec("SELECT colore FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Rosso"));
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::Colore))->text(), QStringLiteral("Blu"));
        app.dialogs().clear();
        // Then it is answered Yes: the question and the saved message both appear, and Blu reaches
        // the database.
        app.dialogs().queue(true);
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts().size(), 2);
        QCOMPARE(app.dialogs().texts().last(), kCardUpdated);
        QCOMPARE(sql().exec("SELECT colore FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Blu"));
    }

    // The server drops the connection while a cost entry is typed: told, kept, saved once later.
    void aLostConnectionOnTheCostScreenKeepsTheEntry() {
        AppHarness app;
        onDatabase(app);
        QVERIFY(app.openCostYear(QStringLiteral("2026")));
        fillEntry(app, QStringLiteral("AB123CD"), QStringLiteral("45,5"));
        // Ends the server's sessions for the database, so the next statement on the open
        // connection fails.
        ThrowAwayPostgres::instance().dropConnections(m_url);
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QVERIFY2(app.dialogs().texts().first().startsWith(QStringLiteral("Il collegamento con il database")),
                 qPrintable(app.dialogs().texts().first()));
        QCOMPARE(costText(app, "txtTarga"), QStringLiteral("AB123CD"));
        // The amount typed as 45,5 is shown back formatted with two decimals.
        QCOMPARE(costText(app, "txtImporto"), QStringLiteral("45,50"));
        // No position is shown, because the entry was not saved.
        QCOMPARE(costText(app, "lblPosizione"), QString());
        app.dialogs().clear();
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        QCOMPARE(app.dialogs().texts(), QStringList{kEntrySaved});
        QCOMPARE(costText(app, "lblPosizione"), QStringLiteral("1"));
        // The second save goes through and only one row exists, so the failed save left nothing
        // behind.
        QCOMPARE(sql().exec("SELECT count(*) FROM costi").number(0, 0), 1);
    }

    void aCardIsSavedBrowsedAndChangedInTheDatabase() {
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        fillCard(app, QStringLiteral("AB123CD"));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        // The make, which has a diaeresis, is stored as UTF-8.
        QCOMPARE(sql().exec("SELECT numero, targa, marca FROM veicoli").value(0, 2),
                 QStringLiteral("Citroën").toUtf8());

        app.dialogs().clear();
        setField(app, F::Colore, QStringLiteral("Bianco"));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")});
        QCOMPARE(sql().exec("SELECT colore, versione FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Bianco"));
        // Each save raises versione: it is one after the insert and two after the change.
        QCOMPARE(sql().exec("SELECT versione FROM veicoli WHERE numero = 1").number(0, 0), 2);

        // A card another copy added shows at the next browse.
        PgStorage(m_url).vehicles()->append(m_database->vehicles()->read(1));
        clickTool(app, QStringLiteral("cmdUltimo"));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QStringLiteral("2"));
    }

    // Another copy saved the card meanwhile: the question of the folder, and "No" keeps both.
    void aCardChangedByAnotherCopyAsksFirst() {
        m_database->vehicles()->append(record_layouts::vehicle().encode(
            {QStringLiteral("Auto"), {}, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("AA000AA")}));
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdPrimo"));
        // Updating the row and raising versione outside the screen does what another copy's save
        // would do after the card was loaded.
        sql().exec("UPDATE veicoli SET colore = 'Rosso', versione = versione + 1 WHERE numero = 1");
        setField(app, F::Colore, QStringLiteral("Blu"));
        app.dialogs().queue(false);
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Un'altra copia del programma ha modificato questa scheda dopo che è stata "
                                            "caricata.\r\n\r\nSovrascrivere le modifiche dell'altra copia?")});
        QCOMPARE(sql().exec("SELECT colore FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Rosso"));
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::Colore))->text(), QStringLiteral("Blu"));
    }

    // The server drops the connection: the user is told, the card keeps what was typed, and the
    // next save goes through on a new connection.
    void aLostConnectionIsToldAndNothingTypedIsLost() {
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        fillCard(app, QStringLiteral("ZZ999ZZ"));
        ThrowAwayPostgres::instance().dropConnections(m_url);
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        QVERIFY2(app.dialogs().texts().first().startsWith(QStringLiteral("Il collegamento con il database")),
                 qPrintable(app.dialogs().texts().first()));
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::Targa))->text(), QStringLiteral("ZZ999ZZ"));

        app.dialogs().clear();
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(sql().exec("SELECT targa FROM veicoli").value(0, 0), QByteArray("ZZ999ZZ"));
    }

    // The photo set on a card is the database's: another copy opening the card shows it, and the
    // workstation's folder gets none.
    void aCardsPhotoIsKeptInTheDatabase() {
        m_database->vehicles()->append(record_layouts::vehicle().encode(
            {QStringLiteral("Auto"), {}, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("AA000AA")}));
        {
            // This harness lives in its own block, so it is destroyed before the database and a
            // second harness are checked.
            AppHarness app;
            onDatabase(app);
            const QString bitmap = app.path(QStringLiteral("furgone.bmp"));
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            // A 64 by 48 blue bitmap is given to the photo button through the queued file-dialog
            // answer.
            QVERIFY(picture.save(bitmap, "BMP"));
            app.openArea(kCard);
            clickTool(app, QStringLiteral("cmdPrimo"));
            app.dialogs().queue(bitmap);
            clickTool(app, QStringLiteral("btnCaricaFoto"));
            clickTool(app, QStringLiteral("cmdSalva"));
            QCOMPARE(app.dialogs().texts().last(), kCardUpdated);
            // No photo file is written to the workstation's folder.
            QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Autoparco/Scheda_Veicolo_1.jpg"))));
        }
        const PgResult stored = sql().exec("SELECT nome, encode(substring(dati from 1 for 2), 'hex') FROM foto");
        QCOMPARE(stored.rows(), 1);
        QCOMPARE(stored.value(0, 0), QByteArray("Scheda_Veicolo_1.jpg"));
        // The stored photo starts with the bytes ff d8, the JPEG start-of-image marker, so the
        // bitmap was converted before being stored.
        QCOMPARE(stored.value(0, 1), QByteArray("ffd8"));

        AppHarness other;
        other.context().storage = std::make_shared<PgStorage>(m_url);
        other.openArea(kCard);
        clickTool(other, QStringLiteral("cmdPrimo"));
        const QImage shown = other.control<PictureBox>(kCard, QStringLiteral("imgFoto"))->picture();
        QCOMPARE(shown.size(), QSize(64, 48));
        // JPEG is lossy, so the pixel is checked for strong blue rather than for an exact value.
        QVERIFY(qBlue(shown.pixel(30, 20)) > 200);
    }

    // A document attached on a database goes into it beside another card's of the same name,
    // never over it, and Apri hands the viewer a copy only this user can read.
    void attachedDocumentsAreKeptInTheDatabase() {
        TSchedaVeicolo first = fixtures::vehicle(QStringLiteral("AA000AA"));
        first[F::File01] = QStringLiteral("libretto.pdf");
        m_database->vehicles()->append(first.encode());
        // The first card already has a libretto.pdf with different content among the database's
        // documents.
        QVERIFY(m_database->documents().write(QStringLiteral("libretto.pdf"), "della scheda 1"));
        AppHarness app;
        onDatabase(app);
        const QString chosen = app.path(QStringLiteral("scelti/libretto.pdf"));
        QVERIFY(QDir().mkpath(app.path(QStringLiteral("scelti"))));
        fixtures::writeFile(chosen, "nuovo");
        app.openArea(kCard); // a new card
        AppHarness::click(app.control(kCard, QStringLiteral("cmdFile")));
        app.dialogs().queue(chosen);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia01")));
        // The new file with the same name is stored as "libretto (2).pdf", and the field shows
        // that name.
        QCOMPARE(app.control<QLineEdit>(kAttach, QStringLiteral("txtFile01"))->text(),
                 QStringLiteral("libretto (2).pdf"));
        QCOMPARE(app.dialogs().texts().last(),
                 QStringLiteral("Nella cartella dei documenti allegati c'è già un file \"libretto.pdf\", diverso, "
                                "allegato a un'altra scheda: questo file è stato allegato con il nome \"libretto "
                                "(2).pdf\"."));
        // Both documents are listed, and the older one is left untouched.
        QCOMPARE(m_database->documents().list(),
                 (QStringList{QStringLiteral("libretto (2).pdf"), QStringLiteral("libretto.pdf")}));
        QCOMPARE(m_database->documents().read(QStringLiteral("libretto.pdf"), 100), QByteArray("della scheda 1"));
        QCOMPARE(m_database->documents().read(QStringLiteral("libretto (2).pdf"), 100), QByteArray("nuovo"));
        QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Documenti_Allegati"))));

        AppHarness::click(app.control(kAttach, QStringLiteral("btnApri01")));
        QCOMPARE(app.shell().targets.size(), 1);
        // The shell target is compared after dropping its first and last characters.
        const QString opened = app.shell().targets.first().mid(1).chopped(1);
        QCOMPARE(QFileInfo(opened).fileName(), QStringLiteral("libretto (2).pdf"));
        QCOMPARE(fixtures::readFile(opened), QByteArray("nuovo"));
        using P = QFileDevice;
        const QFileDevice::Permissions everyone = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup |
                                                  P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther |
                                                  P::ExeOther;
        // The folder holding the opened copy has owner-only permissions: read, write and search
        // for the owner, and nothing for group or others.
        QVERIFY((QFile::permissions(QFileInfo(opened).path()) & everyone) ==
                (P::ReadOwner | P::WriteOwner | P::ExeOwner));
    }
};

VESTRANO_TEST(DatabaseFlowsTest)
#include "database_flows_test.moc"
