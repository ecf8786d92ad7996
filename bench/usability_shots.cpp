// Developer tool: pictures of the screens a new user reads most, at the display's size, to look
// at by eye: every list with long rows, the chart of a year of large amounts, and Qt's own
// message box, question, copies box, file dialog and print dialog.
// Usage: xvfb-run -s "-screen 0 1366x768x24" usability_shots OUT_DIR
#include "app/dialogs.h"
#include "bench_application.h"
#include "program/qt_translations.h"
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/record_fixtures.h"

#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

namespace {

// Output folder with a trailing slash, set once in main before any picture; `shoot` adds the name
// and .png.
QString g_out;

// Runs pending events and waits 300 ms so windows finish drawing, then grabs the whole primary
// screen (window 0), so the picture shows every window on screen, not one widget.
void shoot(const QString& name) {
    QCoreApplication::processEvents();
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(g_out + name + QStringLiteral(".png"));
}

// A modal dialog runs its own loop: the picture is taken from inside it, then it is closed.
void shootModal(const QString& name, const std::function<void()>& open) {
    // The timer must be set before `open()`, which blocks in the dialog's own loop; 600 ms later,
    // inside that loop, the picture is taken and the active modal widget is closed, which lets
    // `open()` return. If no modal widget is active, only the picture is taken.
    QTimer::singleShot(600, qApp, [name] {
        shoot(name);
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    open();
}

// Fills the data folder with 12 cards and 40 entries of 2014 whose long text and large amounts
// stretch every list row.
void writeFixtures(AppHarness& app) {
    using F = TSchedaVeicolo;
    QList<TSchedaVeicolo> cards;
    // Revision days are 8 + i % 8, zero-padded: 08 to 15 of December 2026, around the fixed today
    // of the 10th; i = 9 gives 09/12/2026.
    for (int i = 0; i < 12; ++i)
        cards.append(
            fixtures::vehicle({{F::Tipo, QStringLiteral("Autocarro con gru")},
                               {F::Marca, QStringLiteral("Mercedes-Benz")},
                               {F::Modello, QStringLiteral("Actros 2545 L %1").arg(i)},
                               {F::Targa, QStringLiteral("AB%1CD").arg(100 + i)},
                               {F::ScadRevisione, QStringLiteral("%1/12/2026").arg(8 + i % 8, 2, 10, QChar(u'0'))},
                               {F::Chilometri, QStringLiteral("1234567")},
                               {F::Proprietario, QStringLiteral("Trasporti Eccezionali Bianchi e Figli S.r.l.")}}));
    fixtures::writeVehicles(app.dir(), cards);
    QList<TSchedaCosto> entries;
    for (int i = 0; i < 40; ++i) {
        TSchedaCosto e = fixtures::costEntry(QString::number(i));
        // i % 12 + 1 runs 1 to 12, so the 40 entries cover January to April four times and the
        // other months three times; the first letter is upper-cased whatever case the locale
        // returns.
        const QString month = QLocale(QLocale::Italian).monthName(i % 12 + 1);
        e[TSchedaCosto::Mese] = month.left(1).toUpper() + month.mid(1);
        e[TSchedaCosto::Data] = QStringLiteral("05/%1/2014").arg(i % 12 + 1, 2, 10, QChar(u'0'));
        e[TSchedaCosto::Marca] = QStringLiteral("Mercedes-Benz");
        e[TSchedaCosto::Modello] = QStringLiteral("Actros 2545");
        e[TSchedaCosto::Causale] = QStringLiteral("Manutenzione straordinaria impianto");
        e[TSchedaCosto::Beneficiario] = QStringLiteral("Officina Meccanica Rossi Gino");
        // Amounts rise by 98765 from 1234567,45 to 1234567 + 39 × 98765 = 5086402,45, with a comma
        // before the cents.
        e[TSchedaCosto::Importo] = QStringLiteral("%1,45").arg(1234567 + i * 98765);
        entries.append(e);
    }
    fixtures::writeCosts(app.path(QStringLiteral("2014.eur")), entries);
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: usability_shots OUT_DIR\n");
        return 2;
    }
    // Installed before any window is made, so Qt's own dialogs show translated text.
    qt_translations::install(qapp);
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    QDir().mkpath(g_out);

    AppHarness app;
    // A fixed today keeps deadline lists and pictures the same on every run.
    app.clock().setToday(QDate(2026, 12, 10));
    writeFixtures(app);
    app.startAtMainMenu();
    shoot(QStringLiteral("main_menu"));

    // Deadline list.
    app.openArea(QStringLiteral("frmMenuScadenze"));
    shoot(QStringLiteral("deadline_menu"));
    // Each screen is closed after its picture, so the next picture shows only the following screen
    // on top.
    AppHarness::click(app.control(QStringLiteral("frmMenuScadenze"), QStringLiteral("btnRevisione")));
    shoot(QStringLiteral("deadline_list"));
    app.screen(QStringLiteral("frmScadRevisione"))->close();
    app.screen(QStringLiteral("frmMenuScadenze"))->close();

    // Vehicle search results.
    app.openArea(QStringLiteral("frmAutoparco"));
    AppHarness::click(app.control(QStringLiteral("frmAutoparco"), QStringLiteral("cmdTrova")));
    AppHarness::click(app.control(QStringLiteral("frmTrovaAutomezzi"), QStringLiteral("btnCerca")));
    shoot(QStringLiteral("vehicle_search"));
    app.screen(QStringLiteral("frmTrovaAutomezzi"))->close();
    app.screen(QStringLiteral("frmAutoparco"))->close();

    // Cost lists.
    app.openCostYear(QStringLiteral("2014"));
    AppHarness::click(app.control(QStringLiteral("frmCosti"), QStringLiteral("cmdSospese")));
    shoot(QStringLiteral("unpaid_list"));
    app.screen(QStringLiteral("frmDaSaldare"))->close();
    AppHarness::click(app.control(QStringLiteral("frmCosti"), QStringLiteral("cmdTrova")));
    QWidget* search = app.screen(QStringLiteral("frmTrovaCosti"));
    // The waiting label is shown by hand, since the search may finish before it could be caught;
    // it is hidden again before the real search.
    QWidget* wait = search->findChild<QWidget*>(QStringLiteral("lblAttendere"));
    wait->show();
    shoot(QStringLiteral("cost_search_waiting"));
    wait->hide();
    AppHarness::click(app.control(QStringLiteral("frmTrovaCosti"), QStringLiteral("btnCerca")));
    shoot(QStringLiteral("cost_search"));
    search->close();
    app.screen(QStringLiteral("frmCosti"))->close();

    // Summary.
    app.openArea(QStringLiteral("frmMenuRiepSpese"));
    // Sets the combo's edit text directly instead of choosing from its list.
    const auto pick = [&app](const char* combo, const char* text) {
        app.control<QComboBox>(QStringLiteral("frmMenuRiepSpese"), QString::fromLatin1(combo))
            ->setEditText(QString::fromLatin1(text));
    };
    auto* year = app.control<QLineEdit>(QStringLiteral("frmMenuRiepSpese"), QStringLiteral("txtAnno"));
    // Cleared first so the typed year replaces any year already in the field.
    year->clear();
    AppHarness::type(year, QStringLiteral("2014"));
    pick("txtGiornoInizio", "01");
    pick("txtMeseInizio", "Gennaio");
    pick("txtGiornoFine", "31");
    pick("txtMeseFine", "Dicembre");
    AppHarness::click(app.control(QStringLiteral("frmMenuRiepSpese"), QStringLiteral("btnVisualizza")));
    shoot(QStringLiteral("summary"));
    app.screen(QStringLiteral("frmRiepSpese"))->close();

    // Chart of a year of large amounts.
    app.openArea(QStringLiteral("frmStatCosti"));
    app.control<QLineEdit>(QStringLiteral("frmStatCosti"), QStringLiteral("txtAnno"))->setText("2014");
    AppHarness::click(app.control(QStringLiteral("frmStatCosti"), QStringLiteral("btnApri")));
    shoot(QStringLiteral("chart"));

    // Qt's own dialogs, as the program opens them.
    QWidget* parent = app.screen(QStringLiteral("frmStatCosti"));
    // Opens the same dialogs the program shows to the user, so each picture is a real Qt dialog.
    WidgetDialogs real;
    shootModal(QStringLiteral("message_box"), [&] {
        real.notice(parent, NoticeKind::Warning,
                    QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    });
    shootModal(QStringLiteral("question"),
               [&] { real.question(parent, QStringLiteral("Si vuole stampare il presente grafico statistico?")); });
    shootModal(QStringLiteral("copies_box"), [&] {
        real.input(parent, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"), QStringLiteral("1"));
    });
    shootModal(QStringLiteral("file_dialog"), [&] {
        real.saveFile(parent, QStringLiteral("Esporta in foglio di calcolo"),
                      QStringLiteral("Cartella di lavoro (*.xlsx)"), QStringLiteral("Costi.xlsx"),
                      QStringLiteral("xlsx"));
    });
    shootModal(QStringLiteral("print_dialog"), [&] {
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        dialog.exec();
    });
    shootModal(QStringLiteral("print_preview"), [&] {
        QPrinter printer;
        QPrintPreviewDialog preview(&printer, parent);
        // Sized explicitly so the preview picture does not depend on the dialog's default size.
        preview.resize(1000, 700);
        preview.exec();
    });
    // Screens still open are left as they are; the program ends here.
    return 0;
}
