/*
 * Builds a small fleet on disk, prints the vehicle dossier for one plate to PDF and checks the
 * result through several entry points: dossier_file::run on a folder and on a database copy, the
 * headless "fascicolo" verb with its exit codes, the built program run without a display, and the
 * vehicle card screen driven through AppHarness. writeDossierFleet extends history_fixture's fleet
 * with a voided cost, expiry dates, three attachments, a photo and two odometer readings. It
 * returns the figures history_fixture expects, and the printed totals are matched against them.
 * The PDF is read back as text page by page, so the checks rest on words and on which page holds
 * them.
 */
#include "history_fixture.h"
#include "support/app_harness.h"
#include "support/pdf_reader.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/test_seams.h"
#include "support/throwaway_postgres.h"

#include "costs/voided_costs.h"
#include "maintenance/odometer_log.h"
#include "program/command_line.h"
#include "storage/copy_data.h"
#include "storage/file_storage.h"
#include "storage/pg_storage.h"
#include "vehicle_history/card_cost_line.h"
#include "vehicle_history/dossier_file.h"
#include "vehicle_history/money.h"
#include "vehicles/vehicle_photo.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

using F = TSchedaVeicolo;
// The dossier's reference date: with the revision due 01/12/2026 set below, 1 to 10 December
// leaves the card nine days past it, hence the "scaduta da 9 giorni" check.
const QDate kToday(2026, 12, 10);

// Finds the verb by its name in the table from command_line::headlessVerbs(); qFatal aborts the
// run if none matches, so nothing needs returning after the loop.
const command_line::HeadlessVerb& dossierVerb() {
    for (const command_line::HeadlessVerb& verb : command_line::headlessVerbs())
        if (verb.name == QLatin1String("fascicolo"))
            return verb;
    qFatal("no dossier verb");
}

// A PDF of `pages` pages, each saying which it is in large letters.
void writePdf(const QString& path, const QString& words, int pages) {
    QPdfWriter writer(path);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(40);
    painter.setFont(font);
    for (int p = 1; p <= pages; ++p) {
        // QPdfWriter already holds the first page when painting begins, so newPage is called only
        // from page 2 on; calling it for page 1 would leave a blank leading page.
        if (p > 1)
            writer.newPage();
        // The label sits in the top third of the page and a border traces its edges, so each page
        // carries both text and lines.
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 3), Qt::AlignCenter,
                         QStringLiteral("%1 %2").arg(words).arg(p));
        painter.drawRect(QRect(0, 0, writer.width() - 1, writer.height() - 1));
    }
}

// The fleet of history_fixture, its entry voided, and for AB123CD: a photo, three attached
// documents (two PDFs of 2 and 1 pages and a damaged one) and two odometer readings a year apart.
history_fixture::Expected writeDossierFleet(const QString& data) {
    // Starts from history_fixture's fleet; its Expected figures pass through unchanged and are
    // what callers compare the printed totals with.
    const history_fixture::Expected expected = history_fixture::writeFleet(data);
    FileStorage storage(data);
    // Voids the entry history_fixture reports as voidedId, so the dossier has something to list
    // under its voided entries.
    VoidedCosts::record(storage, {history_fixture::kLastYear - 1, expected.voidedId, history_fixture::kPlate, true,
                                  QStringLiteral("Registrata due volte"), QDate(2026, 1, 15)});
    QList<TSchedaVeicolo> cards = fixtures::readVehicles(data);
    // kCard is a 1-based card number and the list is 0-based, hence the - 1.
    TSchedaVeicolo& car = cards[history_fixture::kCard - 1];
    // Against kToday the revision date is nine days past, while the tax date is still ahead.
    car[F::ScadRevisione] = QStringLiteral("01/12/2026");
    car[F::ScadBollo] = QStringLiteral("31/01/2027");
    // Three file and description pairs in the card's attachment slots, in the order the dossier
    // numbers them Allegato 1 to 3.
    car[F::File01] = QStringLiteral("libretto.pdf");
    car[F::Desc01] = QStringLiteral("Libretto di circolazione");
    car[F::File02] = QStringLiteral("polizza.pdf");
    car[F::Desc02] = QStringLiteral("Polizza");
    car[F::File03] = QStringLiteral("rotto.pdf");
    car[F::Desc03] = QStringLiteral("Una copia rovinata");
    fixtures::writeVehicles(data, cards);

    // Attachments are written under Documenti_Allegati in the data folder; mkpath makes the folder
    // if it is absent.
    QDir(data).mkpath(QStringLiteral("Documenti_Allegati"));
    // Two pages for libretto and one for polizza give the 2 + 1 drawn attachment pages counted at
    // the end of the dossier test.
    writePdf(data + QStringLiteral("Documenti_Allegati/libretto.pdf"), QStringLiteral("LIBRETTO"), 2);
    writePdf(data + QStringLiteral("Documenti_Allegati/polizza.pdf"), QStringLiteral("POLIZZA"), 1);
    // The head of a real PDF and then nothing: what a broken copy leaves.
    QByteArray head = fixtures::readFile(data + QStringLiteral("Documenti_Allegati/polizza.pdf")).left(300);
    fixtures::writeFile(data + QStringLiteral("Documenti_Allegati/rotto.pdf"), head);

    // The photo goes under Autoparco; the database case checks that it comes back at this 640x360
    // size.
    QDir(data).mkpath(QStringLiteral("Autoparco"));
    QImage photo(640, 360, QImage::Format_RGB32);
    photo.fill(QColor(0x30, 0x80, 0x30));
    photo.save(data + QStringLiteral("Autoparco/Scheda_Veicolo_2.jpg"), "JPG");

    OdometerLog log(data);
    // Readings of 40000 and 52000 km, dated a year apart, both on kCard and kPlate.
    for (const auto& [date, km] : {std::pair{QDate(2025, 12, 1), 40000}, std::pair{QDate(2026, 12, 1), 52000}}) {
        OdometerReading r;
        r.cardId = history_fixture::kCard;
        r.plate = history_fixture::kPlate;
        r.date = date;
        r.km = km;
        log.add(r);
    }
    return expected;
}

// Formats an amount as "€ " followed by Money's readable form, the text the dossier and the card
// label are expected to show, so expected totals can be matched as text.
QString euro(qint64 units) {
    return QStringLiteral("€ ") + Money::fromUnits(units).readable();
}

// Runs the fascicolo verb with the data folder, the plate, one target path and a FixedClock as its
// clock, and returns the verb's exit code.
int runVerb(const QString& data, const QString& plate, const QString& target) {
    const FixedClock clock;
    return command_line::runVerb(dossierVerb(), {data, plate, {target}, &clock});
}

} // namespace

class DossierTest : public QObject {
    Q_OBJECT
private slots:
    // Five years of costs, three attachments and a photo, printed to PDF: the card comes first,
    // the totals are the independent sums, each PDF page follows as a page and the damaged
    // attachment gets a page saying why it is not there.
    // On a database the fleet is the folder's moved there, its photo and documents with it.
    void dossier_printsEveryPartAndTheAttachmentsAsPages_data() {
        QTest::addColumn<bool>("onDatabase");
        QTest::newRow("folder") << false;
        QTest::newRow("database") << true;
    }
    void dossier_printsEveryPartAndTheAttachmentsAsPages() {
        QFETCH(bool, onDatabase);
        // The test needs pdftotext on the PATH; VESTRANO_REQUIRE_TOOL checks for it before
        // anything is written.
        VESTRANO_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext");
        QTemporaryDir dir;
        // Paths below are built by plain concatenation, so the folder path keeps its trailing
        // slash.
        const QString data = dir.path() + u'/';
        const history_fixture::Expected expected = writeDossierFleet(data);
        const QString out = dir.filePath(QStringLiteral("fascicolo.pdf"));
        QString errorText;
        QTextStream errors(&errorText);

        if (onDatabase) {
            VESTRANO_REQUIRE_POSTGRES();
            // A fresh database for each run, so the copy starts from nothing.
            const QString url = ThrowAwayPostgres::instance().freshDatabase();
            copy_data::copy(data, url);
            // Nothing of the folder may stand in for the database's copy.
            for (const char* folder : {"Autoparco", "Documenti_Allegati"})
                QVERIFY(QDir(data + QLatin1String(folder)).removeRecursively());
            PgStorage database(url);
            // Reading the photo back from the database shows copy_data carried it over, now that
            // the folder copies are gone.
            QCOMPARE(vehicle_photo::readCard(database.photos(), QString::number(history_fixture::kCard)).size(),
                     QSize(640, 360));
            // Both branches pass the plate in lower case, while the card holds it in upper case.
            QCOMPARE(dossier_file::run(database, QStringLiteral("ab123cd"), out, kToday, errors), 0);
        } else {
            QCOMPARE(dossier_file::run(data, QStringLiteral("ab123cd"), out, kToday, errors), 0);
        }
        // Any text on the error stream fails the test and becomes its message.
        QVERIFY2(errorText.isEmpty(), qPrintable(errorText));

        const QStringList pages = pdf::pages(out);
        // Four attachment pages close the dossier, so at least six pages leave at least two before
        // them.
        QVERIFY(pages.size() >= 6);
        QVERIFY(pages.first().contains(QStringLiteral("FASCICOLO VEICOLO - SCHEDA")));
        QVERIFY(pages.first().contains(history_fixture::kPlate));
        const QString all = pages.join(u'\n');
        QVERIFY(all.contains(QStringLiteral("scaduta da 9 giorni")));
        // Each year's total must appear as "Totale <year>", then whitespace, then the amount; the
        // amount is escaped so that its punctuation matches literally.
        for (auto it = expected.byYear.cbegin(); it != expected.byYear.cend(); ++it)
            QVERIFY2(
                QRegularExpression(
                    QStringLiteral("Totale %1\\s+%2").arg(it.key()).arg(QRegularExpression::escape(euro(it.value()))))
                    .match(all)
                    .hasMatch(),
                qPrintable(QString::number(it.key())));
        QVERIFY(
            QRegularExpression(QStringLiteral("Costo totale\\s+") + QRegularExpression::escape(euro(expected.total)))
                .match(all)
                .hasMatch());
        QVERIFY(all.contains(QStringLiteral("Voci con un importo illeggibile")));
        QVERIFY(all.contains(QStringLiteral("Voci annullate (escluse dai totali)")));
        // 12.000 km between the two readings.
        QVERIFY(all.contains(QStringLiteral("12.000 km")));

        // The attachments close the dossier: 2 + 1 drawn pages, then the one that could not be.
        const qsizetype n = pages.size();
        // Counted from the end: n-4 and n-3 are libretto's two pages, n-2 is polizza's single page
        // and n-1 is the notice for rotto.
        QVERIFY(pages[n - 4].contains(QStringLiteral("Allegato 1: libretto.pdf - pagina 1 di 2")));
        QVERIFY(pages[n - 3].contains(QStringLiteral("Allegato 1: libretto.pdf - pagina 2 di 2")));
        QVERIFY(pages[n - 2].contains(QStringLiteral("Allegato 2: polizza.pdf")));
        QVERIFY(!pages[n - 2].contains(QStringLiteral("POLIZZA"))); // drawn as a picture
        QVERIFY(pages[n - 1].contains(QStringLiteral("Allegato 3: rotto.pdf")));
        QVERIFY(pages[n - 1].contains(QStringLiteral("non è stato incluso")));
    }

    void verb_exitCodes_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("target"); // DATA/ and OUT/ stand for the folders
        QTest::addColumn<int>("code");
        // Blanks inside the plate still find the card, and this is the only row expected to leave
        // a PDF behind.
        QTest::newRow("written") << "AB 123 CD"
                                 << "OUT/f.pdf" << int(command_line::kDone);
        QTest::newRow("no card has the plate") << "ZZ000ZZ"
                                               << "OUT/f.pdf" << int(command_line::kFailed);
        QTest::newRow("the target is a folder") << "AB123CD"
                                                << "OUT/cartella" << int(command_line::kFailed);
        QTest::newRow("the target's folder is a file") << "AB123CD"
                                                       << "OUT/file/f.pdf" << int(command_line::kFailed);
        // Aiming the output at the register file must fail and leave the register byte for byte as
        // it was, which the end of the test checks.
        QTest::newRow("the target is the register") << "AB123CD"
                                                    << "DATA/Parco_Automezzi.pro" << int(command_line::kFailed);
        // A plate made only of blanks is a usage error, with its own exit code apart from kFailed.
        QTest::newRow("a blank plate") << "  "
                                       << "OUT/f.pdf" << int(command_line::kUsage);
    }
    void verb_exitCodes() {
        QFETCH(QString, plate);
        QFETCH(QString, target);
        QFETCH(int, code);
        QTemporaryDir data, out;
        history_fixture::writeFleet(data.path() + u'/', 20);
        // Sets up the bad targets: a folder named cartella, and a plain file named file that one
        // target path then uses as a folder.
        QVERIFY(QDir(out.path()).mkdir(QStringLiteral("cartella")));
        fixtures::writeFile(out.filePath(QStringLiteral("file")), "x");
        // Expands the placeholders into the two temporary folders, each with a trailing slash.
        target.replace(QLatin1String("DATA/"), data.path() + u'/').replace(QLatin1String("OUT/"), out.path() + u'/');
        // Snapshot of the register taken before the run, for the byte comparison afterwards.
        const QByteArray register_ = fixtures::readFile(data.filePath(QStringLiteral("Parco_Automezzi.pro")));

        QCOMPARE(runVerb(data.path() + u'/', plate, target), code);

        // A file starting with the PDF header exists at the target exactly when the verb returns
        // kDone; the register row fails this check because the unchanged register is not a PDF.
        QCOMPARE(QFileInfo(target).isFile() && fixtures::readFile(target).startsWith("%PDF"),
                 code == command_line::kDone);
        QCOMPARE(fixtures::readFile(data.filePath(QStringLiteral("Parco_Automezzi.pro"))), register_);
    }

    void verb_withoutADataFolder_fails() {
        QTemporaryDir out;
        // The data path names a folder that does not exist; the verb must fail and must not create
        // it.
        QCOMPARE(runVerb(out.filePath(QStringLiteral("manca/")), QStringLiteral("AB123CD"), out.filePath("f.pdf")),
                 command_line::kFailed);
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("manca"))));
    }

    // A scheduled job has no display: the real program writes the dossier all the same.
    void program_writesTheDossierWithoutADisplay() {
        // The program's path comes from VESTRANO_TEST_BINARY_DIR; the test requires a built binary
        // there.
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        QTemporaryDir data;
        history_fixture::writeFleet(data.path() + u'/', 20);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Dropping the platform and display variables makes the child start the way a scheduled
        // job would, with no screen.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        run.setProcessEnvironment(env);
        const QString target = data.filePath(QStringLiteral("AB123CD.pdf"));
        run.start(program, {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--fascicolo"),
                            QStringLiteral("AB123CD"), target});
        // Each run gets up to 60 seconds to finish.
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(fixtures::readFile(target).startsWith("%PDF"));

        // A second run without the target path must exit with code 2 and name the FILE.pdf
        // argument on standard error.
        run.start(program, {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--fascicolo"),
                            QStringLiteral("AB123CD")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 2);
        QVERIFY(run.readAllStandardError().contains("FILE.pdf"));
    }

    // The card shows the figures of the vehicle on screen; its button saves the dossier.
    void card_showsTheCostsAndSavesTheDossier() {
        // AppHarness supplies its own data folder, clock and dialog queue; the fleet is written
        // into that folder before any area opens.
        AppHarness app;
        const history_fixture::Expected expected = writeDossierFleet(app.dir());
        app.clock().setToday(kToday);
        app.openArea(QStringLiteral("frmAutoparco"));
        auto* figures = app.control<QLabel>(QStringLiteral("frmAutoparco"), QStringLiteral("lblCostiVeicolo"));
        QVERIFY(figures);
        // Moves to the last card; the label fills in afterwards, so QTRY_VERIFY polls until it has
        // text.
        AppHarness::click(app.control(QStringLiteral("frmAutoparco"), QStringLiteral("cmdUltimo")));
        QTRY_VERIFY(!figures->text().isEmpty());
        QVERIFY2(figures->text().startsWith(QStringLiteral("Costo totale: ") + euro(expected.total)),
                 qPrintable(figures->text()));
        QVERIFY(figures->text().contains(QStringLiteral("quest'anno: ") +
                                         euro(expected.byYear.value(history_fixture::kLastYear))));

        AppHarness::click(app.control(QStringLiteral("frmAutoparco"), QStringLiteral("btnFascicolo")));
        QVERIFY(app.screen(QStringLiteral("frmFascicolo")));
        const QString target = app.path(QStringLiteral("Fascicolo.pdf"));
        // Queues the answer for the save dialog, so clicking btnSalvaPdf writes to target without
        // anyone answering.
        app.dialogs().queue(target);
        AppHarness::click(app.control(QStringLiteral("frmFascicolo"), QStringLiteral("btnSalvaPdf")));
        // After the save the last prompt is a message; the first prompt is the save dialog, whose
        // proposed name carries the plate.
        QCOMPARE(app.dialogs().prompts().last().kind, QStringLiteral("message"));
        QVERIFY(fixtures::readFile(target).startsWith("%PDF"));
        QCOMPARE(app.dialogs().prompts().first().proposed, QStringLiteral("Fascicolo_AB123CD.pdf"));

        // A new card has no dossier yet.
        AppHarness::click(app.control(QStringLiteral("frmAutoparco"), QStringLiteral("cmdNuovo")));
        // cmdNuovo leaves a blank card: its figures label is empty, and asking for the dossier
        // brings a warning.
        QVERIFY(figures->text().isEmpty());
        AppHarness::click(app.control(QStringLiteral("frmAutoparco"), QStringLiteral("btnFascicolo")));
        QCOMPARE(app.dialogs().prompts().last().kind, QStringLiteral("warning"));
    }
};

VESTRANO_TEST(DossierTest)
#include "dossier_test.moc"
