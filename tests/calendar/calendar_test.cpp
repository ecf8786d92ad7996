/*
 * Tests the export of vehicle deadlines and planned maintenance to an iCalendar file, from the
 * menu button, from database storage and from the command-line verb. Each menu test fixes the
 * harness clock at kNow, writes vehicle cards, clicks the export button through
 * exportThroughTheMenu and reads back Scadenze.ics. The file is then compared byte for byte
 * against a stored file, or read event by event through parse, which uses libical. Other tests
 * call the ics escaping and folding helpers directly, and drive calendar::exportToFile,
 * command_line::parse and the built program run without a display.
 */
#include "support/app_harness.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "calendar/calendar_export.h"
#include "calendar/ics_writer.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "program/command_line.h"
#include "storage/copy_data.h"
#include "storage/file_storage.h"
#include "storage/pg_storage.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimeZone>

#include <libical/ical.h>

#include <map>

namespace {

using F = TSchedaVeicolo;
const QString kMenu = QStringLiteral("frmMenuScadenze");
// A fixed UTC instant, so anything the export derives from the current time is the same on every
// run; the first card's assicurazione falls on this very day and its tagliando one day earlier.
const QDateTime kNow(QDate(2026, 12, 10), QTime(9, 30, 0), QTimeZone::utc());

// The base card has type Furgone plus the given make, model and plate; each pair in more is
// applied after, so it overwrites a field already set.
F card(const QString& plate, const QString& make, const QString& model,
       std::initializer_list<std::pair<F::Field, QString>> more) {
    F c = fixtures::vehicle({{F::Tipo, "Furgone"}, {F::Marca, make}, {F::Modello, model}, {F::Targa, plate}});
    for (const auto& [field, value] : more)
        c[field] = value;
    return c;
}

// Escaping in the vehicle and the driver, an accented letter right at a fold, a past, an
// unreadable and a blank deadline, and a card with no driver.
QList<F> fleet() {
    // Six events are expected: three from the first card, only the revisione from the second
    // because 31/02/2027 is not a real date, one from the third and the bollo from the fourth;
    // that is the 6 in the saved message and in the command test.
    return {card("AB123CD", "Fiat", "Ducato",
                 {{F::Autista, "Niccolò Bianchi"},
                  {F::TelAutista, "333 1234567"},
                  {F::ScadRevisione, "17/12/2026"},
                  {F::ScadTagliando, "09/12/2026"},
                  {F::ScadAssicurazione, "10/12/2026"}}),
            card("CD456EF", "Mercedes-Benz", "Sprinter 3,5 t; cassonato",
                 {{F::Autista, "Ricci, Giulia"},
                  {F::TelAutista, "0543 123456 \\ int. 2"},
                  {F::ScadRevisione, "01/03/2027"},
                  {F::ScadBollo, "31/02/2027"}}),
            card("EF7890GH", "Società", "Caddy Maxi Kombi TDI, passo lungo più",
                 {{F::Autista, "Francesca Colombo, sede di Forlì"},
                  {F::TelAutista, "0543 123456 (ufficio), 333 7654321 (cellulare)"},
                  {F::ScadTagliando, "11/12/2026"}}),
            card("GH012IJ", "Piaggio", "Porter", {{F::ScadBollo, "31/12/2026"}})};
}

// The answer to the question about opening the file is queued before the click, because the
// question is asked while the click is handled; true lets the shell open the file, false leaves
// shell().targets empty.
QByteArray exportThroughTheMenu(AppHarness& app, bool open) {
    app.openArea(kMenu);
    app.dialogs().queue(open);
    AppHarness::click(app.control(kMenu, QStringLiteral("btnEsportaCalendario")));
    return fixtures::readFile(app.path(QStringLiteral("Scadenze.ics")));
}

// Only the parts of a VEVENT that the tests compare; alarmSeconds is the trigger offset from the
// start, negative when the alarm comes before it.
struct ParsedEvent {
    QDate start, end;
    QString summary, description, alarmAction;
    int alarmSeconds = 0;
    bool allDay = false;
};

// Time and zone are dropped and only the calendar date is kept; every exported event is checked to
// be all-day, so nothing is lost.
QDate dateOf(const icaltimetype& t) {
    return QDate(t.year, t.month, t.day);
}

// The calendar as libical reads it, by UID; fails the test on any error libical finds.
std::map<QString, ParsedEvent> parse(const QByteArray& ics) {
    std::map<QString, ParsedEvent> events;
    icalcomponent* cal = icalparser_parse_string(ics.constData());
    // Text libical cannot parse gives an empty map, so the callers' size checks fail.
    if (!cal)
        return events;
    // Errors are counted on the whole tree before it is freed; the events are still walked and
    // only discarded at the end.
    const int errors = icalcomponent_count_errors(cal);
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ParsedEvent p;
        p.start = dateOf(icalcomponent_get_dtstart(e));
        p.end = dateOf(icalcomponent_get_dtend(e));
        // All-day only when both start and end are DATE values, not DATE-TIME.
        p.allDay = icalcomponent_get_dtstart(e).is_date && icalcomponent_get_dtend(e).is_date;
        p.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        if (const char* d = icalcomponent_get_description(e))
            p.description = QString::fromUtf8(d);
        if (icalcomponent* alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
            icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
            // icaldurationtype_as_int turns the trigger duration into seconds, e.g. seven days
            // before the start gives -604800.
            p.alarmSeconds = icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration);
            icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
            // The whole property line is kept, such as "ACTION:DISPLAY", trimmed of its line end.
            p.alarmAction = QString::fromUtf8(icalproperty_as_ical_string(action)).trimmed();
        }
        // A repeated UID overwrites the earlier event, so duplicate UIDs show up as a smaller
        // count in the tests.
        events[QString::fromUtf8(icalcomponent_get_uid(e))] = p;
    }
    // The map holds only QString and QDate copies, so freeing the tree here leaves it valid.
    icalcomponent_free(cal);
    if (errors != 0)
        events.clear();
    return events;
}

} // namespace

class CalendarTest : public QObject {
    Q_OBJECT
private slots:
    // The backslash row shows its order: a\;b becomes a\\\;b, the backslash doubled before the
    // semicolon gets its own; the other way round the added backslash would be doubled too. CRLF
    // becomes one \n, not two.
    void escapeText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain, accents kept") << "Niccolò Bianchi"
                                             << "Niccolò Bianchi";
        QTest::newRow("backslash first") << "a\\;b"
                                         << "a\\\\\\;b";
        QTest::newRow("semicolon and comma") << "3,5 t; cassonato"
                                             << "3\\,5 t\\; cassonato";
        QTest::newRow("line breaks of every kind") << "a\nb\r\nc\rd"
                                                   << "a\\nb\\nc\\nd";
        QTest::newRow("colon is not escaped") << "Autista: Mario"
                                              << "Autista: Mario";
    }
    void escapeText() {
        QFETCH(QString, value);
        QFETCH(QString, escaped);
        QCOMPARE(ics::escapeText(value), escaped);
    }

    // A physical line holds at most 75 octets and a continuation starts with one space, so it
    // carries 74 octets of content: 150 octets give 75, 1+74 and 1+1. A character is never split:
    // with 74 a's the two-octet ò would take octets 75 and 76, so the fold comes after 74 and the
    // next line is space, ò, b = 4.
    void foldedLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<int>>("lengths"); // octets of each physical line, without CRLF
        QTest::newRow("75 octets stay whole") << QByteArray(75, 'a') << QList<int>{75};
        QTest::newRow("76 octets fold after 75") << QByteArray(76, 'a') << QList<int>{75, 2};
        QTest::newRow("continuations hold 74 more") << QByteArray(75 + 74 + 1, 'a') << QList<int>{75, 75, 2};
        QTest::newRow("two-octet letter across the fold goes whole to the next line")
            << QByteArray(74, 'a') + QByteArray("ò") + "b" << QList<int>{74, 4};
        QTest::newRow("three-octet sign across the fold") << QByteArray(73, 'a') + QByteArray("€") << QList<int>{73, 4};
        QTest::newRow("letter ending exactly at 75 stays")
            << QByteArray(73, 'a') + QByteArray("ò") + "b" << QList<int>{75, 2};
    }
    void foldedLine() {
        QFETCH(QByteArray, line);
        QFETCH(QList<int>, lengths);
        const QByteArray folded = ics::foldedLine(line);
        // The folded text must end with CRLF; it is chopped off before splitting so no empty last
        // piece is counted.
        QVERIFY(folded.endsWith("\r\n"));
        QList<int> got;
        QByteArray unfolded;
        for (const QByteArray& physical : folded.chopped(2).split('\n')) {
            // Lines are split on LF and a trailing CR is removed, so the lengths compared are
            // content octets only.
            const QByteArray l = physical.endsWith('\r') ? physical.chopped(1) : physical;
            got.append(int(l.size()));
            // A line cut inside a multi-octet character would not come back the same after UTF-8
            // decoding and encoding.
            QVERIFY(QString::fromUtf8(l).toUtf8() == l); // no character cut in two
            // Continuation lines lose their first octet, the folding space, so joining the pieces
            // must give back the input.
            unfolded += got.size() == 1 ? l : l.mid(1);
        }
        QCOMPARE(got, lengths);
        QCOMPARE(unfolded, line);
    }

    void menuExport_matchesTheGoldenFile() {
        AppHarness app;
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), fleet());
        const QByteArray written = exportThroughTheMenu(app, false);
        // The count of 6 matches the events listed under fleet().
        QCOMPARE(app.dialogs().texts(),
                 QStringList{"Il file Scadenze.ics con 6 scadenze è stato salvato nella cartella del "
                             "programma.\r\n\r\nVuoi aprirlo ora con il calendario?"});
        QVERIFY(app.shell().targets.isEmpty());
        const QByteArray golden = fixtures::readFile(QFINDTESTDATA("data/calendar/scadenze.ics"));
        // On a mismatch the actual output is saved to the temp folder, so it can be compared by
        // hand before the check fails.
        if (written != golden)
            fixtures::writeFile(QDir::tempPath() + QStringLiteral("/scadenze-actual.ics"), written);
        QCOMPARE(written, golden);
    }

    // Phones keep the events by UID: a fleet moved into a database exports the same file, so a
    // new import updates them instead of adding them twice.
    void menuExport_fromADatabase_isTheSameFile() {
        // Skips the test where no PostgreSQL server is available.
        VESTRANO_REQUIRE_POSTGRES();
        AppHarness app;
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), fleet());
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        // The fleet is copied into the database and the vehicle file removed, so the export can
        // only have read the database through PgStorage.
        copy_data::copy(app.dir(), url);
        QFile::remove(FileStorage::vehiclesPath(app.dir()));
        app.context().storage = std::make_shared<PgStorage>(url);
        QCOMPARE(exportThroughTheMenu(app, false), fixtures::readFile(QFINDTESTDATA("data/calendar/scadenze.ics")));
        // The export from the database does not write the vehicle file back.
        QVERIFY(!QFile::exists(FileStorage::vehiclesPath(app.dir())));
    }

    void menuExport_readsBackWithLibical_everyEvent() {
        AppHarness app;
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), fleet());
        // Answering yes must hand exactly the saved file to the shell.
        const auto events = parse(exportThroughTheMenu(app, true));
        QCOMPARE(app.shell().targets, QStringList{app.path(QStringLiteral("Scadenze.ics"))});

        struct Expected {
            const char* uid;
            QDate date;
            const char* summary;
            const char* description;
        };
        // The descriptions are as libical gives them after undoing the escapes, so the commas,
        // semicolon and backslash of the fleet come back unchanged.
        const Expected expected[] = {
            {"scheda-1-revisione@vestrano.it",
             {2026, 12, 17},
             "Revisione AB123CD (Fiat Ducato)",
             "Autista: Niccolò Bianchi\nTelefono: 333 1234567"},
            {"scheda-1-tagliando@vestrano.it", // passed and not yet renewed: still in the calendar
             {2026, 12, 9},
             "Tagliando AB123CD (Fiat Ducato)",
             "Autista: Niccolò Bianchi\nTelefono: 333 1234567"},
            {"scheda-1-assicurazione@vestrano.it",
             {2026, 12, 10},
             "Assicurazione AB123CD (Fiat Ducato)",
             "Autista: Niccolò Bianchi\nTelefono: 333 1234567"},
            {"scheda-2-revisione@vestrano.it",
             {2027, 3, 1},
             "Revisione CD456EF (Mercedes-Benz Sprinter 3,5 t; cassonato)",
             "Autista: Ricci, Giulia\nTelefono: 0543 123456 \\ int. 2"},
            {"scheda-3-tagliando@vestrano.it",
             {2026, 12, 11},
             "Tagliando EF7890GH (Società Caddy Maxi Kombi TDI, passo lungo più)",
             "Autista: Francesca Colombo, sede di Forlì\nTelefono: 0543 123456 (ufficio), 333 7654321 (cellulare)"},
            {"scheda-4-bollo@vestrano.it", {2026, 12, 31}, "Bollo GH012IJ (Piaggio Porter)", ""},
        };
        // Six events: the impossible 31/02/2027 gives none and no UID is repeated.
        QCOMPARE(events.size(), std::size(expected));
        for (const Expected& e : expected) {
            const auto found = events.find(QString::fromLatin1(e.uid));
            QVERIFY2(found != events.end(), e.uid);
            const ParsedEvent& p = found->second;
            QVERIFY(p.allDay);
            QCOMPARE(p.start, e.date);
            // The end of an all-day event is the following day, as it is exclusive.
            QCOMPARE(p.end, e.date.addDays(1));
            QCOMPARE(p.summary, QString::fromUtf8(e.summary));
            QCOMPARE(p.description, QString::fromUtf8(e.description));
            // Every event carries one alarm seven days before, -7 × 24 × 3600 = -604800 seconds.
            QCOMPARE(p.alarmSeconds, -7 * 24 * 3600);
            QCOMPARE(p.alarmAction, QStringLiteral("ACTION:DISPLAY"));
        }
    }

    // A plan item is an event on its due date, projected from the km when they come first; an item
    // standing for a card deadline is the card's own event, not a second one.
    void menuExport_addsThePlannedMaintenance() {
        AppHarness app;
        app.clock().set(kNow);
        fixtures::writeVehicles(app.dir(), {card("AB123CD", "Fiat", "Ducato", {{F::ScadRevisione, "17/12/2026"}})});
        OdometerLog readings(app.dir());
        // Two readings six months apart: 38300 − 20000 = 18300 km in the 183 days from 10/06 to
        // 10/12/2026, i.e. 100 km a day.
        for (const auto& [date, km] : {std::pair{QDate(2026, 6, 10), 20000}, std::pair{QDate(2026, 12, 10), 38300}}) {
            OdometerReading r;
            r.cardId = 1;
            r.date = date;
            r.km = km;
            readings.add(r);
        }
        // The oil change is due at 24000 + 15000 = 39000 km, 700 km past the last reading, or 7
        // days at 100 km a day, so 17/12/2026; by months it would be 01/03/2027, later, so the km
        // date is used.
        MaintenanceItem oil;
        oil.cardId = 1;
        oil.name = QStringLiteral("Cambio olio");
        oil.everyKm = 15000;
        oil.everyMonths = 12;
        oil.lastDate = QDate(2026, 3, 1);
        oil.lastKm = 24000;
        // A copy of the oil item, so it keeps the same card, last date and last km.
        MaintenanceItem revisione = oil;
        revisione.name = QStringLiteral("Revisione");
        revisione.everyKm = 0;
        revisione.everyMonths = 24;
        // Tied to the card's revisione, so only the card's event for that deadline is expected,
        // not a second one.
        revisione.cardDeadline = CardDeadline::Revisione;
        MaintenancePlan plan(app.dir());
        plan.add(oil);
        plan.add(revisione);
        const auto events = parse(exportThroughTheMenu(app, false));
        // Only two events: the card's revisione and the oil change.
        QCOMPARE(events.size(), std::size_t(2));
        QVERIFY(events.count(QStringLiteral("scheda-1-revisione@vestrano.it")));
        const ParsedEvent& e = events.at(QStringLiteral("manutenzione-1@vestrano.it"));
        QCOMPARE(e.start, QDate(2026, 12, 17)); // 700 km left at 100 km a day
        QCOMPARE(e.summary, QStringLiteral("Cambio olio AB123CD"));
        QCOMPARE(e.description, QStringLiteral("Manutenzione: tra 7 giorni, tra 700 km\nData stimata dai chilometri "
                                               "percorsi di recente."));
    }

    void uids_stayAcrossExports_whenPlatesChangeAndCardsAreAdded() {
        AppHarness app;
        app.clock().set(kNow);
        QList<F> cards = fleet();
        fixtures::writeVehicles(app.dir(), cards);
        const auto first = parse(exportThroughTheMenu(app, false));
        // Only the plate of the first card changes; its UIDs hold the card number and deadline, so
        // they stay and only the summary follows the new plate.
        cards[0][F::Targa] = QStringLiteral("AB123CE");
        // The new card adds exactly one event, its revisione.
        cards.append(card("ZZ999ZZ", "Ford", "Transit", {{F::ScadRevisione, "20/12/2026"}}));
        fixtures::writeVehicles(app.dir(), cards);
        // The clock moves an hour on, so the check also shows the UIDs and dates do not depend on
        // the time of export.
        app.clock().set(kNow.addSecs(3600));
        const auto second = parse(exportThroughTheMenu(app, false));
        QCOMPARE(second.size(), first.size() + 1);
        for (const auto& [uid, event] : first) {
            QVERIFY2(second.count(uid), qPrintable(uid));
            QCOMPARE(second.at(uid).start, event.start);
        }
        QCOMPARE(second.at(QStringLiteral("scheda-1-revisione@vestrano.it")).summary,
                 QStringLiteral("Revisione AB123CE (Fiat Ducato)"));
    }

    void menuExport_failures_data() {
        QTest::addColumn<bool>("vehicleFileIsAFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("vehicle file unreadable")
            << true
            << "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
               "privilegi di scrittura nella cartella di installazione del programma.";
        QTest::newRow("calendar cannot be written")
            << false
            << "Attenzione: non è stato possibile salvare il file Scadenze.ics (%1).\n\r\n\rIl file precedente, se "
               "c'era, è rimasto com'era.";
    }
    // A folder is created where the vehicle file or Scadenze.ics would be, so opening that path as
    // a file fails.
    void menuExport_failures() {
        QFETCH(bool, vehicleFileIsAFolder);
        QFETCH(QString, message);
        AppHarness app;
        // No vehicles are written here: in the first row the folder takes the vehicle file's name,
        // in the second the export fails on writing.
        if (vehicleFileIsAFolder)
            QDir(app.dir()).mkdir(QLatin1String(data_files::kVehicleFileName));
        else
            QDir(app.dir()).mkdir(QStringLiteral("Scadenze.ics"));
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, QStringLiteral("btnEsportaCalendario")));
        // Exactly one prompt, the warning, and no question about opening the file.
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts()[0].kind, QStringLiteral("warning"));
        const QString shown = app.dialogs().prompts()[0].text;
        // %1 stands for the system's reason, which varies, so only the text on either side of it
        // is compared.
        if (message.contains(QLatin1String("%1"))) {
            const QStringList around = message.split(QStringLiteral("%1"));
            QVERIFY2(shown.startsWith(around[0]) && shown.endsWith(around[1]), qPrintable(shown));
        } else {
            QCOMPARE(shown, message);
        }
        QVERIFY(app.shell().targets.isEmpty());
    }

    void menuButton_hint() {
        AppHarness app;
        app.openArea(kMenu);
        // Hovering over the button puts its hint in the panInfo label.
        AppHarness::hover(app.control(kMenu, QStringLiteral("btnEsportaCalendario")));
        auto* line = app.control<QLabel>(kMenu, QStringLiteral("panInfo"));
        QCOMPARE(line->text(),
                 QStringLiteral("Salva in Scadenze.ics scadenze e manutenzioni, anche passate, per il telefono."));
        // The whole hint shows on its line.
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) + line->indent() <= line->contentsRect().width());
        // Moving onto the container clears the hint.
        AppHarness::hover(app.control(kMenu, QStringLiteral("panContainer")));
        QCOMPARE(app.control<QLabel>(kMenu, QStringLiteral("panInfo"))->text(), QString());
    }

    void command_data() {
        QTest::addColumn<QString>("dataDir"); // DATA: a folder with the vehicle file, OUT: an empty one
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 0 with no message on success, 2 when the file name is missing, 1 when the
        // vehicles cannot be read or the calendar cannot be written.
        QTest::newRow("done") << "DATA/"
                              << "OUT/s.ics" << 0 << "";
        QTest::newRow("no file named") << "DATA/"
                                       << "" << 2
                                       << "vestrano: manca il nome del file del calendario (--export-calendar FILE)";
        QTest::newRow("no vehicle file, nothing created")
            << "OUT/"
            << "OUT/s.ics" << 1 << "vestrano: impossibile leggere l'archivio dei veicoli OUT/Parco_Automezzi.pro";
        QTest::newRow("calendar cannot be written")
            << "DATA/"
            << "OUT" << 1 << "vestrano: impossibile salvare il calendario OUT (";
    }
    void command() {
        QFETCH(QString, dataDir);
        QFETCH(QString, target);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir data, out;
        // The fleet always goes into data, so the row using OUT/ as data folder finds no vehicle
        // file.
        fixtures::writeVehicles(data.path() + u'/', fleet());
        // Replaces the DATA and OUT markers in every column with the real temporary paths.
        const auto place = [&](QString s) {
            return s.replace(QLatin1String("DATA"), data.path()).replace(QLatin1String("OUT"), out.path());
        };
        QString said;
        // The function returns the exit code and puts any message for the user in said.
        QCOMPARE(calendar::exportToFile(place(dataDir), place(target), kNow, said), exitCode);
        if (message.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.startsWith(place(message)), qPrintable(said));
        if (exitCode == 0)
            QCOMPARE(parse(fixtures::readFile(place(target))).size(), std::size_t(6)); // the passed one too
        const QStringList expectedFiles = exitCode == 0 ? QStringList{QStringLiteral("s.ics")} : QStringList{};
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), expectedFiles); // nothing else created
    }

    void command_line_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("usageError");
        QTest::newRow("verb with its file") << QStringList{"--data-dir", "d", "--export-calendar", "s.ics"} << false;
        QTest::newRow("= form") << QStringList{"--export-calendar=s.ics"} << false;
        QTest::newRow("no file") << QStringList{"--export-calendar"} << true;
        QTest::newRow("unknown option") << QStringList{"--export-calendar", "s.ics", "--loud"} << true;
        QTest::newRow("stray argument") << QStringList{"--export-calendar", "s.ics", "more"} << true;
    }
    void command_line() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, usageError);
        // The program name is prepended, since parse takes the whole argument list with the
        // program first.
        const command_line::Request request = command_line::parse(QStringList{"vestrano"} + arguments);
        QCOMPARE(request.action, usageError ? command_line::Action::UsageError : command_line::Action::Verb);
        if (!usageError) {
            // verb is dereferenced only when the request is not a usage error.
            QCOMPARE(request.verb->name, QStringLiteral("export-calendar"));
            QCOMPARE(request.verbValue, QStringLiteral("s.ics"));
        }
    }

    // The real program, with no display at all, writes the same file as the menu button.
    void command_runsWithoutADisplay() {
        // The program is looked for in the folder given by VESTRANO_TEST_BINARY_DIR; the test is
        // skipped when it is not there.
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        // The real program reads the machine's clock, so the deadlines are set from today, far
        // enough either side that the day turning during the run changes nothing.
        const QDate today = QDate::currentDate();
        const auto day = [&](int offset) { return today.addDays(offset).toString(QStringLiteral("dd/MM/yyyy")); };
        QTemporaryDir data;
        // Revisione in one day, tagliando two days ago, assicurazione in 40 days, an impossible
        // bollo date on the first card and a bollo in 400 days on the second: four events.
        fixtures::writeVehicles(data.path() + u'/', {card("AB123CD", "Fiat", "Ducato",
                                                          {{F::ScadRevisione, day(1)},
                                                           {F::ScadTagliando, day(-2)},
                                                           {F::ScadAssicurazione, day(40)},
                                                           {F::ScadBollo, "31/02/2027"}}),
                                                     card("GH012IJ", "Piaggio", "Porter", {{F::ScadBollo, day(400)}})});
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these removed there is no display to connect to, so the export must not need the
        // graphical platform.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        run.setProcessEnvironment(env);
        const QString target = data.path() + QStringLiteral("/Scadenze.ics");
        run.start(program, {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--export-calendar"), target});
        // Waits at most 30 seconds for the program to end.
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // Nothing written to standard error, so no warning was printed even without a display.
        QCOMPARE(run.readAllStandardError(), QByteArray());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(parse(fixtures::readFile(target)).size(), std::size_t(4)); // the one passed too
    }
};

VESTRANO_TEST(CalendarTest)
#include "calendar_test.moc"
