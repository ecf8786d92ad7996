/*
 * Runs the fuel screen of one vehicle: a grid and a bar chart of its fill-ups with their l/100 km,
 * a form for a new fill-up, and an export to .xlsx. reload reads the fill-ups and odometer
 * readings, puts them in travel order, fills the table model, the chart and the usual-figure line,
 * and then refreshes the warning. Each edit reads the form again through typedEntry and shows the
 * warning from doubtAbout as the user types. save repeats the checks after a fresh reload, asks
 * for confirmation when in doubt, then writes the cost entry, the fill-up and its odometer
 * reading, in that order.
 */
#include "fuel/fuel_screen.h"

#include "app/app_context.h"
#include "costs/cost_record.h"
#include "costs/cost_rules.h"
#include "fuel/fuel_consumption.h"
#include "fuel/fuel_cost_entry.h"
#include "fuel/fuel_export.h"
#include "fuel/fuel_log.h"
#include "fuel/fuel_table_model.h"
#include "help/help_topics.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"
#include "records/record_file.h"
#include "records/text_rules.h"
#include "reports/chart_engine.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/busy_files.h"
#include "ui/fonts.h"
#include "ui/picture_menu_keys.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"
#include "ui/storage_failure.h"
#include "ui/tool_frame.h"
#include "vehicles/date_calendar_dialog.h"
#include "vehicles/vehicle_record.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

namespace {

const QString kIdleHint = QStringLiteral("Rifornimenti del veicolo e consumo di carburante.");
const QColor kCaption(0x20, 0x30, 0x60);
// The chart keeps to the latest stretches: a small chart of years of fill-ups is unreadable.
constexpr int kChartPoints = 8;

chart::Design fuelChartDesign() {
    chart::Design d;
    d.title = {QStringLiteral("Consumo in l/100 km"), fonts::kVerdana, 11, true, QColor(0x30, 0x30, 0xDD)};
    d.gridColour = QColor(0xC0, 0xC0, 0xC0);
    d.tickColour = QColor(0xA9, 0xA9, 0xA9);
    d.seriesName = QStringLiteral("Consumo");
    return d;
}

// Leaves out a blank make or model. Make "Fiat", a blank model and plate "AB123CD" give "Veicolo:
// Fiat - targa AB123CD".
QString vehicleLine(const TSchedaVeicolo& card) {
    using V = TSchedaVeicolo;
    QStringList parts;
    for (V::Field f : {V::Marca, V::Modello})
        if (!text::isBlank(card[f]))
            parts.append(text::trimmed(card[f]));
    return QStringLiteral("Veicolo: %1 - targa %2").arg(parts.join(u' '), text::trimmed(card[V::Targa]));
}

} // namespace

// The card is taken as open() read it. The window title carries the trimmed plate.
FuelScreen::FuelScreen(AppContext& ctx, QWidget* opener, qint64 cardId, const TSchedaVeicolo& card)
    : DialogScreen(ctx, opener, QStringLiteral("frmCarburante"),
                   QStringLiteral(" Vestrano 3.0 - Carburante - %1").arg(text::trimmed(card[TSchedaVeicolo::Targa])),
                   Window::FixedCentred, screen_sizes::kListWindow),
      m_cardId(cardId), m_card(card) {
    const ToolFrame frame = buildToolFrame(this, kIdleHint, 820);
    m_info = frame.info;
    StatusHints* hints = frame.hints;

    auto* saveButton = screen_parts::pictureButton(this, QStringLiteral("cmdRegistra"), QRect(20, 20, 190, 36),
                                                   art::buttonPicture(QSize(190, 36), QStringLiteral("Registra")),
                                                   QStringLiteral("Registra"));
    auto* exportButton = screen_parts::pictureButton(
        this, QStringLiteral("cmdEsporta"), QRect(220, 20, 190, 36),
        art::buttonPicture(QSize(190, 36), QStringLiteral("Esporta in .xlsx")), QStringLiteral("Esporta in .xlsx"));
    hints->add(saveButton, QStringLiteral("Registra il nuovo rifornimento."));
    hints->add(exportButton, QStringLiteral("Salva l'elenco dei rifornimenti in una cartella di lavoro di Excel."));

    QWidget* work = frame.work;
    screen_parts::label(work, QStringLiteral("lblVeicolo"), QRect(8, 4, 500, 22), vehicleLine(card),
                        {fonts::verdana(9, QFont::Bold), kCaption});

    m_model = new FuelTableModel(this);
    m_grid = new QTableView(work);
    m_grid->setObjectName(QStringLiteral("grdRifornimenti"));
    m_grid->setAccessibleName(QStringLiteral("Rifornimenti"));
    m_grid->setGeometry(6, 28, 500, 170);
    m_grid->setModel(m_model);
    m_grid->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(21);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Only the first five columns get fixed widths; the last one stretches to fill the grid.
    const int widths[] = {82, 72, 58, 86, 48};
    for (int i = 0; i < 5; ++i)
        m_grid->setColumnWidth(i, widths[i]);
    hints->addBackground(m_grid->viewport());

    m_chart = new chart::ChartView(work);
    m_chart->setObjectName(QStringLiteral("chtConsumo"));
    m_chart->setAccessibleName(QStringLiteral("Grafico del consumo"));
    m_chart->setGeometry(6, 202, 500, 234);
    m_chart->setDesign(fuelChartDesign());
    m_chart->setKind(chart::Kind::Bar);
    m_chart->setThreeD(false);
    m_chart->setFocusPolicy(Qt::NoFocus);
    hints->addBackground(m_chart);

    // The new fill-up, on the right.
    const int x = 520;
    screen_parts::label(work, QStringLiteral("lblNuovo"), QRect(x, 28, 310, 22), QStringLiteral("Nuovo rifornimento"),
                        {fonts::verdana(10, QFont::Bold), kCaption});
    // Makes a caption and an edit side by side at height y. The caption's name is the edit's name
    // with its first three letters replaced by "lbl", so "txtData" goes with "lblData".
    const auto field = [&](const char* name, const char* caption, int y, const QString& hint) {
        screen_parts::label(work, QStringLiteral("lbl") + QString::fromLatin1(name).mid(3), QRect(x, y, 110, 26),
                            QString::fromUtf8(caption), {fonts::verdana(9), kCaption});
        auto* edit = new QLineEdit(work);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(x + 112, y, 120, 26);
        edit->setFont(fonts::verdana(10));
        hints->add(edit, hint);
        return edit;
    };
    m_date = field("txtData", "Data:", 60, QStringLiteral("Data del rifornimento (gg/mm/aaaa)."));
    m_date->setMaxLength(10);
    m_km = field("txtKm", "Km:", 94, QStringLiteral("Km segnati dal contachilometri al rifornimento."));
    // Thirteen characters fit ten digits and three thousands dots, the longest text readKm
    // accepts.
    m_km->setMaxLength(13);
    m_litres = field("txtLitri", "Litri:", 128, QStringLiteral("Litri di carburante messi nel serbatoio."));
    // Ten characters, the width of the Litri field in the file.
    m_litres->setMaxLength(10);
    m_amount = field("txtImporto", "Importo (€):", 162, QStringLiteral("Importo pagato, in euro."));
    m_amount->setMaxLength(cost_rules::kAmountLength);

    auto* calendar = screen_parts::glyphButton(work, QStringLiteral("cmdCalendario"), QRect(x + 238, 59, 28, 28),
                                               art::Glyph::Calendar, QStringLiteral("Scegli la data dal calendario"));
    calendar->setFocusPolicy(Qt::StrongFocus);
    hints->add(calendar, QStringLiteral("Sceglie la data del rifornimento dal calendario."));

    m_full = new QCheckBox(QStringLiteral("Pieno"), work);
    m_full->setObjectName(QStringLiteral("chkPieno"));
    m_full->setGeometry(x + 112, 196, 190, 24);
    m_full->setFont(fonts::verdana(9));
    m_full->setChecked(true);
    hints->add(m_full, QStringLiteral("Il serbatoio è stato riempito: da qui si calcola il consumo."));
    m_costs = new QCheckBox(QStringLiteral("Registra anche nei costi"), work);
    m_costs->setObjectName(QStringLiteral("chkCosti"));
    m_costs->setGeometry(x + 112, 222, 200, 24);
    m_costs->setFont(fonts::verdana(9));
    hints->add(m_costs, QStringLiteral("Aggiunge il rifornimento al registro dei costi dell'anno della sua data."));

    m_doubt = screen_parts::label(
        work, QStringLiteral("lblAvviso"), QRect(x, 256, 312, 92), QString(),
        {fonts::verdana(9, QFont::Bold), QColor(0xC0, 0x10, 0x10), Qt::AlignLeft | Qt::AlignTop, true});
    m_usual = screen_parts::label(work, QStringLiteral("lblConsumoSolito"), QRect(x, 356, 312, 44), QString(),
                                  {fonts::verdana(9), kCaption, Qt::AlignLeft | Qt::AlignTop, true});

    // Tab and Return walk the fields in reading order, then reach Registra.
    const QList<QWidget*> order = {m_date, calendar, m_km,       m_litres,     m_amount,
                                   m_full, m_costs,  saveButton, exportButton, m_grid};
    // Chains each widget to the next for Tab, from the date field down to the grid.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    reachByKeyboard({saveButton, exportButton});
    // Return moves on as Tab does, past the calendar button, and on Registra saves.
    const QList<QWidget*> returnOrder = {m_date, m_km, m_litres, m_amount, m_full, m_costs, saveButton};
    // m_returnNext maps each form widget to the one Return should reach next. It skips the
    // calendar button and ends at the save button.
    for (qsizetype i = 0; i + 1 < returnOrder.size(); ++i)
        m_returnNext.insert(returnOrder[i], returnOrder[i + 1]);
    for (QLineEdit* edit : {m_date, m_km, m_litres, m_amount}) {
        // Return moves the line edits on through returnPressed. The check boxes have no such
        // signal and are handled in eventFilter.
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { m_returnNext.value(edit)->setFocus(); });
        // Each change to the text runs the whole check again, so the warning follows the typing.
        connect(edit, &QLineEdit::textChanged, this, [this] { showDoubt(); });
    }
    for (QCheckBox* box : {m_full, m_costs})
        box->installEventFilter(this);
    // When the user leaves the amount, only a valid, non-blank amount is rewritten in its normal
    // form. Other text is left as typed for save to reject.
    connect(m_amount, &QLineEdit::editingFinished, this, [this] {
        if (!text::isBlank(m_amount->text()) &&
            cost_rules::isAmountOrBlank(m_amount->text(), cost_rules::AmountForm::Leaving))
            m_amount->setText(cost_rules::normaliseAmount(m_amount->text(), cost_rules::AmountForm::Leaving));
    });
    connect(m_full, &QCheckBox::toggled, this, [this] { showDoubt(); });
    connect(calendar, &QPushButton::clicked, this, [this] { openCalendar(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportSheet(); });
    connect(frame.help, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, help::Topic::Fuel); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, frame.help, &QPushButton::click);

    // The date starts as today's date from the context clock, so a fill-up made today needs only
    // km and litres.
    m_date->setText(fuel_text::dateText(ctx.clock->today()));
}

// Reads the vehicle card first. A card id outside 1 to the file's count, or a storage failure,
// gives a notice and no screen.
FuelScreen* FuelScreen::open(AppContext& ctx, QWidget* opener, qint64 cardId) {
    TSchedaVeicolo card;
    try {
        const std::unique_ptr<RecordStore> file = ctx.stores().vehicles();
        if (cardId < 1 || cardId > file->count()) {
            file->close();
            ctx.dialogs->notice(opener, NoticeKind::Warning,
                                QStringLiteral("Attenzione: la scheda del veicolo non è più in archivio."));
            return nullptr;
        }
        // The card id is used directly as the record number in the vehicle file.
        card = TSchedaVeicolo::decode(file->read(cardId));
        file->close();
    } catch (const RecordFileError& e) {
        ctx.dialogs->notice(
            opener, NoticeKind::Error,
            shared_messages::storageFailure(e, shared_messages::accessFailureIn(ctx.programDir, e.systemError())));
        return nullptr;
    }
    auto* screen = new FuelScreen(ctx, opener, cardId, card);
    // A log that cannot be read still opens: a fill-up can be stored once the file is back.
    screen->reload();
    screen->present();
    screen->m_date->setFocus();
    screen->m_date->selectAll();
    return screen;
}

// Return or Enter without modifiers on a check box moves focus to the next widget in m_returnNext
// instead of passing the key on. The event is eaten only when that widget has a next one. Other
// keys and widgets go through the base filter.
bool FuelScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier)
            if (QWidget* next = m_returnNext.value(qobject_cast<QWidget*>(watched))) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
    }
    return DialogScreen::eventFilter(watched, event);
}

bool FuelScreen::reload() {
    try {
        // Sorting here keeps m_entries in step with the figures below, index for index, and with
        // what check() assumes.
        m_entries = fuel_consumption::inTravelOrder(FuelLog(m_ctx.stores()).entriesOf(m_cardId));
    } catch (const RecordFileError& e) {
        m_ctx.dialogs->notice(
            this, NoticeKind::Error,
            shared_messages::storageFailure(e, shared_messages::accessFailureIn(m_ctx.programDir, e.systemError())));
        return false;
    }
    try {
        // A failing odometer log only clears the readings, so the odometer warning falls silent
        // while the fill-ups can still be stored.
        m_readings = OdometerLog(m_ctx.stores()).readingsOf(m_cardId);
    } catch (const RecordFileError&) {
        // Only for the warning line: the fill-ups themselves are checked all the same.
        m_readings.clear();
    }
    const QList<std::optional<double>> figures = fuel_consumption::litresPer100Km(m_entries);
    m_model->setEntries(m_entries, figures);

    QList<chart::Point> points;
    // Only full tanks that close a stretch give a bar, labelled day/month, for example "3/5".
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (figures[i])
            points.append({cost_rules::roundHalfUp(*figures[i], 1), m_entries[i].date.toString(QStringLiteral("d/M")),
                           QColor(0x30, 0x30, 0xDD)});
    // Keeps only the last kChartPoints (8) bars.
    if (points.size() > kChartPoints)
        points = points.mid(points.size() - kChartPoints);
    // The chart's categories are its labels: two full tanks on one day must stay two bars.
    for (qsizetype i = 1; i < points.size(); ++i)
        for (int n = 2; std::any_of(points.begin(), points.begin() + i,
                                    [&](const chart::Point& p) { return p.label == points[i].label; });
             ++n)
            points[i].label = points[i].label.section(u' ', 0, 0) + QStringLiteral(" (%1)").arg(n);
    // After the renaming loop above, three bars labelled "3/5" become "3/5", "3/5 (2)" and "3/5
    // (3)". For the third one, n=2 clashes with the second bar, so the suffix is cut back at the
    // blank and n=3 is tried.
    m_chart->setPoints(points);

    // The usual figure needs at least three stretches. With none yet, the line explains when the
    // figure will appear. With one or two, it stays empty.
    const auto usual = fuel_consumption::usual(figures);
    m_usual->setText(usual ? QStringLiteral("Consumo solito: %1.").arg(fuel_consumption::figureText(*usual))
                     : points.isEmpty() ? QStringLiteral("Il consumo compare dal secondo pieno in poi.")
                                        : QString());
    // The warning depends on m_entries and m_readings, so it is refreshed whenever they are read
    // again.
    showDoubt();
    return true;
}

// Checks the fields in the order date, km, litres, amount, and stops at the first failure. problem
// and wrong are optional outputs; showDoubt passes neither.
std::optional<FuelEntry> FuelScreen::typedEntry(QString* problem, QWidget** wrong) const {
    const auto fail = [&](QWidget* field, const char* text) -> std::optional<FuelEntry> {
        if (problem)
            *problem = QString::fromUtf8(text);
        if (wrong)
            *wrong = field;
        return std::nullopt;
    };
    FuelEntry e;
    e.cardId = m_cardId;
    e.plate = text::trimmed(m_card[TSchedaVeicolo::Targa]);
    e.date = fuel_text::readDate(m_date->text());
    if (!e.date.isValid())
        return fail(m_date, "Attenzione: per registrare il rifornimento è necessario indicare una data valida "
                            "(gg/mm/aaaa).");
    const auto km = fuel_text::readKm(m_km->text());
    if (!km)
        return fail(m_km, "Attenzione: per registrare il rifornimento è necessario indicare i km del "
                          "contachilometri, in cifre.");
    const auto litres = fuel_text::readLitres(m_litres->text());
    if (!litres || *litres <= 0)
        return fail(m_litres, "Attenzione: per registrare il rifornimento è necessario indicare i litri, un numero "
                              "maggiore di zero.");
    if (!cost_rules::isAmountOrBlank(m_amount->text(), cost_rules::AmountForm::Save))
        return fail(m_amount, "Attenzione: l'importo indicato non è un numero. Scriverlo in cifre, con la virgola "
                              "per i decimali.");
    e.km = *km;
    e.litres = *litres;
    // A blank amount is stored empty. Any other amount is stored in its normal saving form.
    e.amount = text::isBlank(m_amount->text())
                   ? QString()
                   : cost_rules::normaliseAmount(m_amount->text(), cost_rules::AmountForm::Save);
    e.full = m_full->isChecked();
    e.inCosts = m_costs->isChecked();
    return e;
}

// The fuel checks come first. The odometer question is asked only when they find nothing.
QString FuelScreen::doubtAbout(const FuelEntry& entry) const {
    const QString doubt = fuel_consumption::warningText(fuel_consumption::check(m_entries, entry));
    if (!doubt.isEmpty())
        return doubt;
    // The odometer history holds the card's and the services' readings as well.
    return odometerQuestion(m_readings, readingOf(entry)).value_or(QString());
}

OdometerReading FuelScreen::readingOf(const FuelEntry& entry) {
    OdometerReading reading;
    reading.cardId = entry.cardId;
    reading.plate = entry.plate;
    reading.date = entry.date;
    reading.km = entry.km;
    reading.source = OdometerReading::Source::Fuel;
    return reading;
}

// While the form cannot be read as a fill-up, no warning is shown; save reports the field instead.
void FuelScreen::showDoubt() {
    const auto typed = typedEntry();
    m_doubt->setText(typed ? doubtAbout(*typed) : QString());
}

// The chosen date goes into the date field and focus moves to km, the next field to fill.
void FuelScreen::openCalendar() {
    (new DateCalendarDialog(m_ctx, this, QString(), [this](const QString& date) {
        m_date->setText(date);
        m_km->setFocus();
    }))->present();
}

// Runs one storage step through the busy-file retry prompt. A RecordFileError becomes an error
// notice and false, so callers only check the result.
bool FuelScreen::write(const std::function<void()>& step) {
    try {
        return busy_files::writeOrAskRetry(*m_ctx.dialogs, this, step);
    } catch (const RecordFileError& e) {
        m_ctx.dialogs->notice(
            this, NoticeKind::Error,
            shared_messages::storageFailure(e, shared_messages::accessFailureIn(m_ctx.programDir, e.systemError())));
        return false;
    }
}

void FuelScreen::save() {
    QString problem;
    QWidget* wrong = nullptr;
    std::optional<FuelEntry> typed = typedEntry(&problem, &wrong);
    if (!typed) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, problem);
        // wrong is always set when typedEntry fails, because each failure path names its field.
        wrong->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(wrong))
            edit->selectAll();
        return;
    }
    FuelEntry entry = *typed;
    // A cost entry needs an amount above zero. A blank or unreadable amount counts as 0 here.
    if (entry.inCosts && cost_rules::readAmount(entry.amount).value_or(0) <= 0) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning,
                              QStringLiteral("Attenzione: per registrare il rifornimento anche nei costi è necessario "
                                             "indicarne l'importo."));
        m_amount->setFocus();
        return;
    }
    // Another copy may have stored fill-ups since the list was read: the check sees them too.
    if (!reload())
        return;
    // Worked out again against the list just re-read, so fill-ups stored meanwhile by another copy
    // are included.
    const QString doubt = doubtAbout(entry);
    // An odometer question already ends in "?" and is asked as it is. Any other warning gets the
    // "register anyway?" question added.
    if (!doubt.isEmpty() &&
        !m_ctx.dialogs->question(this, doubt.endsWith(u'?') ? doubt
                                                            : doubt + QStringLiteral("\r\n\r\nRegistrare comunque il "
                                                                                     "rifornimento?"))) {
        m_km->setFocus();
        return;
    }

    // The cost entry first: the fill-up then says truly whether one was made, and a failure
    // leaves nothing half stored.
    const QString year = fuel_cost_entry::yearOf(entry);
    // The cost entry goes into the cost year file of the fill-up's date, not of today.
    if (entry.inCosts && !write([&] {
            const std::unique_ptr<RecordStore> costs = m_ctx.stores().costYear(year.toInt());
            costs->append(fuel_cost_entry::make(m_card, entry).encode());
            costs->close();
        }))
        return;
    // The position returned by the log is kept in the entry passed on by fillUpSaved.
    if (!write([&] { entry.position = FuelLog(m_ctx.stores()).add(entry); })) {
        // The cost entry is already stored, so the user is told to untick the cost box before
        // trying again; otherwise the expense would be entered twice.
        if (entry.inCosts)
            m_ctx.dialogs->notice(this, NoticeKind::Warning,
                                  QStringLiteral("La spesa è stata registrata nei costi del %1, ma il rifornimento "
                                                 "no. Per registrarlo senza ripetere la spesa, togliere il segno da "
                                                 "Registra anche nei costi.")
                                      .arg(year));
        return;
    }
    // The fill-up is stored whatever happens to its reading; a failure is told.
    write([&] { OdometerLog(m_ctx.stores()).add(readingOf(entry)); });

    // The result of the reading's write is not checked. The fill-up stays stored either way.
    m_info->setText(entry.inCosts
                        ? QStringLiteral("Rifornimento del %1 registrato, anche nei costi del %2.")
                              .arg(fuel_text::dateText(entry.date), year)
                        : QStringLiteral("Rifornimento del %1 registrato.").arg(fuel_text::dateText(entry.date)));
    // Date and check boxes are kept for the next fill-up; km, litres and amount are cleared.
    for (QLineEdit* edit : {m_km, m_litres, m_amount})
        edit->clear();
    // Reading the log again shows the new row and figure, and clears the warning for the now empty
    // fields.
    reload();
    m_date->setFocus();
    m_date->selectAll();
    emit fillUpSaved(entry);
}

void FuelScreen::exportSheet() {
    // The file goes to the path that m_ctx.path gives for the name fuel_export builds from the
    // plate.
    const QString path = m_ctx.path(fuel_export::fileNameFor(text::trimmed(m_card[TSchedaVeicolo::Targa])));
    // The figures are worked out again from m_entries, which is in travel order, as save()
    // requires.
    QList<std::optional<double>> figures = fuel_consumption::litresPer100Km(m_entries);
    // A failed save leaves any earlier file as it was and ends in a message.
    if (!fuel_export::save(path, m_entries, figures)) {
        m_ctx.dialogs->message(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                                    "Accertarsi che il file di Excel non sia già aperto."));
        return;
    }
    // The path is quoted before it goes to the shell, so a path with spaces still opens.
    if (m_ctx.dialogs->question(this, QStringLiteral("I rifornimenti sono stati esportati nel file %1.\r\n\r\nSi vuole "
                                                     "aprire il file di Excel?")
                                          .arg(QDir::toNativeSeparators(path))))
        m_ctx.shell->open(u'"' + QDir::toNativeSeparators(path) + u'"');
}
