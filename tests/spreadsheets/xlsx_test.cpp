/*
 * Tests the xlsx writer and the export command built on it. Most tests save a small fixed sheet
 * (four typed columns, a header and the three rows of kRows) and pull single parts of the
 * resulting zip back out with the unzip tool. They then inspect the XML with regular expressions:
 * cellXml finds one cell, and formatOf follows that cell's style index into styles.xml to reach
 * its number format. Other tests go through LibreOffice, a file-size limit, the application
 * screen, the exportWorkbook function and the built program, checking files, exit codes and
 * messages.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/file_size_limit.h"
#include "support/required_tool.h"
#include "support/spreadsheet_reader.h"
#include "support/test_registry.h"

#include "spreadsheets/xlsx_command.h"
#include "vehicle_output/xlsx_file.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using Kind = spreadsheet::CellKind;

// One part of the workbook (a zip archive), read back with unzip.
QString part(const QString& workbook, const QString& name) {
    // Runs `unzip -p`, which writes only the named entry to standard output; the result is empty
    // when the entry or the tool is missing.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, name});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The XML of the cell at `ref` ("B2"), or an empty text when the sheet has none there.
QString cellXml(const QString& sheet, const QString& ref) {
    // Closing the quote after the ref keeps "C4" from matching "C40". The alternation accepts both
    // a self-closed cell and one with content, and the lazy `.*?` stops at the first `</c>`.
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return cell.match(sheet).captured(0);
}

// The number format the cell's style applies, through the style sheet's cellXfs.
QString formatOf(const QString& workbook, const QString& cell) {
    // A cell without an s attribute gives an empty capture, which toInt turns into 0, the first
    // entry of cellXfs.
    const int style = QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(cell).captured(1).toInt();
    const QString styles = part(workbook, QStringLiteral("xl/styles.xml"));
    const QString xfs = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>")).match(styles).captured(1);
    // The loop steps style+1 times through the xf elements, so xf ends as the one at index
    // `style`; with s="2" it keeps the third. If there are fewer, the last one found stays.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<xf [^>]*>")).globalMatch(xfs);
    QString xf;
    for (int i = 0; i <= style && it.hasNext(); ++i)
        xf = it.next().captured(0);
    const QString id = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\"")).match(xf).captured(1);
    // 49 is the built-in text format of the xlsx format and has no numFmt element of its own, so
    // it is reported as "@" directly.
    if (id == QLatin1String("49"))
        return QStringLiteral("@");
    // Any other id is looked up among the workbook's own numFmt entries; a built-in id other than
    // 49 yields an empty text.
    return QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id))
        .match(styles)
        .captured(1);
}

spreadsheet::Sheet sheet() {
    spreadsheet::Sheet s;
    s.name = QStringLiteral("Costi Sostenuti");
    // The numbers are widths in pixels (the header test expects 200 as a character width), and the
    // kind decides how each column's cells are written.
    s.columns = {{QStringLiteral("Targa"), 200, Kind::Text},
                 {QStringLiteral("Data saldo"), 150, Kind::Date},
                 {QStringLiteral("Importo in euro"), 180, Kind::Amount},
                 {QStringLiteral("Saldato"), 120, Kind::Text}};
    return s;
}

// Each row exercises one conversion per column. The first column has leading zeros and a long
// digit string that must stay text. The second has a date, a text and a date before 1900. The
// third has an amount with a decimal comma, one that is not a number, and an empty amount. Row 0
// here is sheet row 2, since row 1 holds the header.
const QList<QStringList> kRows = {
    {"0012345", "05/03/2026", "1234,5", "Sì"},
    {"3331234567", "da definire", "non pagato", "No"},
    {"A<B & \"C\"", "01/01/1899", "", ""},
};

// row and column are zero-based indexes into kRows; save is told there are 3 rows, so row never
// goes past 2.
spreadsheet::CellSource rows() {
    return [](int row, int column) { return kRows[row][column]; };
}

} // namespace

class XlsxTest : public QObject {
    Q_OBJECT
private slots:
    void cells_keepTheirTypesAndFormats_data() {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("type"); // the t attribute: inlineStr for a text, none for a number
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        // The number of days from 30 December 1899, the zero of spreadsheet date serials, to 5
        // March 2026: 46086. A date cell holds this number with no t attribute.
        const QString serial = QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 5)));
        QTest::newRow("header") << "A1"
                                << "inlineStr"
                                << "Targa"
                                << "@";
        QTest::newRow("digits of a plate stay text") << "A2"
                                                     << "inlineStr"
                                                     << "0012345"
                                                     << "@";
        QTest::newRow("phone number stays text") << "A3"
                                                 << "inlineStr"
                                                 << "3331234567"
                                                 << "@";
        QTest::newRow("markup characters escaped") << "A4"
                                                   << "inlineStr"
                                                   << "A&lt;B &amp; \"C\""
                                                   << "@";
        QTest::newRow("date as a date") << "B2" << serial << serial << "dd/mm/yyyy";
        QTest::newRow("no date: the text") << "B3"
                                           << "inlineStr"
                                           << "da definire"
                                           << "@";
        QTest::newRow("before 1900: the text") << "B4"
                                               << "inlineStr"
                                               << "01/01/1899"
                                               << "@";
        // "1234,5" is read with a decimal comma and written as 1234.5. The expected format code
        // has the quotes around € escaped as &quot; because it sits in an XML attribute.
        QTest::newRow("amount as a number in euro") << "C2"
                                                    << ""
                                                    << "1234.5"
                                                    << "#,##0.00## &quot;€&quot;";
        QTest::newRow("unreadable amount: the text") << "C3"
                                                     << "inlineStr"
                                                     << "non pagato"
                                                     << "@";
        QTest::newRow("paid flag as text") << "D2"
                                           << "inlineStr"
                                           << "Sì"
                                           << "@";
        // kRows[2][2] is empty; an empty expected value makes the test check that no cell element
        // exists at all.
        QTest::newRow("empty cell not written") << "C4"
                                                << ""
                                                << ""
                                                << "";
    }
    void cells_keepTheirTypesAndFormats() {
        QFETCH(QString, ref);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Costi_Sostenuti.xlsx"));
        QVERIFY(xlsx::save(path, sheet(), 3, rows()));
        const QString xml = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString cell = cellXml(xml, ref);
        // The format is not compared here because there is no cell to take a style from.
        if (value.isEmpty()) {
            QCOMPARE(cell, QString());
            return;
        }
        if (type == QLatin1String("inlineStr")) {
            QVERIFY2(cell.contains(QStringLiteral("t=\"inlineStr\"")), qPrintable(cell));
            // Both forms of the text element are accepted, plain and with xml:space="preserve".
            QVERIFY2(cell.contains(QStringLiteral("<t>") + value + QStringLiteral("</t>")) ||
                         cell.contains(QStringLiteral("<t xml:space=\"preserve\">") + value),
                     qPrintable(cell));
        } else {
            // Numbers and date serials must carry no t attribute and must hold the expected value
            // inside <v>.
            QVERIFY2(!cell.contains(QStringLiteral(" t=\"")), qPrintable(cell));
            QVERIFY2(cell.contains(QStringLiteral("<v>") + value + QStringLiteral("</v>")), qPrintable(cell));
        }
        QCOMPARE(formatOf(path, cell), format);
    }

    void headerRow_boldFrozenFilteredWithGridWidths() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.xlsx"));
        QVERIFY(xlsx::save(path, sheet(), 3, rows()));
        const QString xml = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // Row 1 is frozen: the pane splits below it and scrolling starts at A2.
        QVERIFY(xml.contains(
            QStringLiteral("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>")));
        // The filter spans the header and the three data rows over four columns, A1 to D4.
        QVERIFY(xml.contains(QStringLiteral("<autoFilter ref=\"A1:D4\"/>")));
        // 200 pixels, in characters of the default font.
        QVERIFY2(xml.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"28.5703125\" customWidth=\"1\"/>")),
                 qPrintable(xml.left(600)));
        const QString styles = part(path, QStringLiteral("xl/styles.xml"));
        // The header's bold font shows up as a <b/> element in the style sheet.
        QVERIFY(styles.contains(QStringLiteral("<b/>")));
        QVERIFY(part(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Costi Sostenuti\"")));
    }

    // Through a real spreadsheet program, when one is installed.
    void readByOffice_textsStayTexts() {
        VESTRANO_REQUIRE_TOOL(!spreadsheet_reader::office().isEmpty(), "LibreOffice (soffice)");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.xlsx"));
        QVERIFY(xlsx::save(path, sheet(), 3, rows()));
        QString error;
        // `read` holds rows of displayed texts, with row 0 the header.
        const auto read = spreadsheet_reader::readWithOffice(path, &error);
        QVERIFY2(read, qPrintable(error));
        // Row 1 is the first data row. The plate keeps its leading zeros, the date shows as
        // dd/mm/yyyy, and the amount's displayed text carries the euro sign from its number
        // format.
        QCOMPARE(read->value(1).value(0), QStringLiteral("0012345"));
        QCOMPARE(read->value(1).value(1), QStringLiteral("05/03/2026"));
        QCOMPARE(read->value(2).value(0), QStringLiteral("3331234567"));
        QVERIFY2(read->value(1).value(2).contains(QStringLiteral("€")), qPrintable(read->value(1).join(u'|')));
    }

    // A failure, here a disk that fills up, leaves the earlier workbook byte-identical.
    void failure_keepsEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.xlsx"));
        // Written first, so the failing save has an existing file at the same path.
        fixtures::writeFile(path, "earlier workbook");
        QString error;
        {
            // The braces end `full` before the error and the file are checked.
            FileSizeLimit full(2000);
            QVERIFY(!xlsx::save(path, sheet(), 3, rows(), &error));
        }
        QVERIFY(!error.isEmpty());
        // The earlier content must still be there, byte for byte, after the failed save.
        QCOMPARE(fixtures::readFile(path), QByteArray("earlier workbook"));
    }

    void screen_writesTheWorkbookBesideTheXls() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
        app.openArea(QStringLiteral("frmAutoparco"));
        // Opens the export window from the fleet screen, queues two yes answers for dialogs the
        // xlsx button may raise, then presses it.
        AppHarness::click(app.control(QStringLiteral("frmAutoparco"), QStringLiteral("cmdEsporta")));
        app.dialogs().queue(true);
        app.dialogs().queue(true);
        AppHarness::click(app.control(QStringLiteral("frmExpAutoparco"), QStringLiteral("cmdEsportaXlsx")));
        const QString path = app.path(QStringLiteral("Parco_Automezzi.xlsx"));
        QVERIFY(QFile::exists(path));
        // No .xls file is left at the same place, and the shell is asked exactly once to open the
        // workbook, with its path in double quotes.
        QVERIFY(!QFile::exists(app.path(QStringLiteral("Parco_Automezzi.xls"))));
        QCOMPARE(app.shell().targets, QStringList{u'"' + path + u'"'});
        const QString xml = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The fixture vehicle made from "A" must appear in the sheet as the text "Marca A".
        QVERIFY(xml.contains(QStringLiteral("<t>Marca A</t>")));
    }

    void command_exitCodes_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("dataFolder");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        // Exit 0 means the file was written, 1 an error reported on the stream, 2 a usage error.
        // "14" is rejected as usage, while "2015" is accepted as a year that simply has no cost
        // file.
        QTest::newRow("vehicles") << "veicoli"
                                  << "out.xlsx" << true << 0 << "";
        QTest::newRow("a year") << "2014"
                                << "out.xlsx" << true << 0 << "";
        QTest::newRow("a year without a file") << "2015"
                                               << "out.xlsx" << true << 1 << "Errore: il file ";
        QTest::newRow("no data folder") << "veicoli"
                                        << "out.xlsx" << false << 1 << "Errore: la cartella dei dati ";
        // "." is mapped below to the data folder itself, so the output path names a directory.
        QTest::newRow("output is a folder") << "veicoli"
                                            << "." << true << 1 << "Errore: impossibile scrivere il file ";
        QTest::newRow("not a year") << "14"
                                    << "out.xlsx" << true << 2 << "Uso: vestrano";
    }
    void command_exitCodes() {
        QFETCH(QString, what);
        QFETCH(QString, target);
        QFETCH(bool, dataFolder);
        QFETCH(int, exit);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("dati"));
        if (dataFolder) {
            QDir().mkpath(data);
            fixtures::writeVehicles(data + u'/', {fixtures::vehicle(QStringLiteral("A"))});
            // Only year 2014 gets a cost file, which is why the 2015 row fails.
            fixtures::writeCosts(data + QStringLiteral("/2014.eur"), {fixtures::costEntry(QStringLiteral("A"))});
        }
        QString errors;
        QTextStream stream(&errors);
        const QString output = target == QLatin1String(".") ? data : dir.filePath(target);
        QCOMPARE(xlsx_command::exportWorkbook(data, what, output, stream), exit);
        // QTextStream buffers its writes; flushing moves them into `errors` before it is
        // inspected.
        stream.flush();
        // Errors appear exactly when the exit code is not 0; an empty message in the table only
        // means no prefix is checked.
        QCOMPARE(errors.isEmpty(), exit == 0);
        QVERIFY2(errors.startsWith(message) || message.isEmpty(), qPrintable(errors));
        if (exit == 0)
            QVERIFY(QFileInfo(output).isFile());
    }

    // The real program, with no display to talk to.
    void command_runsWithoutDisplay() {
        // When the variable is unset or the file there is not executable, the next line skips the
        // test.
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFileInfo(program).isExecutable(), "the program built beside the tests");
        QTemporaryDir dir;
        fixtures::writeVehicles(dir.path() + u'/', {fixtures::vehicle(QStringLiteral("A"))});
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these three variables Qt has no display server or platform to connect to, so the
        // export must run headless.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        const QString out = dir.filePath(QStringLiteral("veicoli.xlsx"));
        run.start(program, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--export-xlsx"),
                            QStringLiteral("veicoli"), out});
        // Allows up to 60 seconds for the export to finish.
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(QFileInfo(out).isFile());
        // The same process object runs a second time, now without the FILE argument. That is a
        // usage error: exit code 2, with the reason on standard error.
        run.start(program, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--export-xlsx"),
                            QStringLiteral("veicoli")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 2);
        QVERIFY(run.readAllStandardError().contains("manca l'argomento FILE di --export-xlsx"));
    }
};

VESTRANO_TEST(XlsxTest)
#include "xlsx_test.moc"
