/*
 * Shows a chosen CSV file with one combo box per file column and a preview grid, and imports the
 * rows into cards or a year's costs once nothing is wrong. openFor asks for the file and reads it;
 * the constructor proposes a column choice, remembered or matched by header, and runs a first full
 * check. Every combo change rechecks all rows and a grid edit rechecks its own row; both refresh
 * the summary, the red problem line and whether Importa is enabled. importRows writes all records
 * at once, remembers the column choice, keeps the full chassis numbers and closes.
 */
#include "import/import_dialog.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "import/column_memory.h"
#include "import/import_preview_model.h"
#include "import/import_writer.h"
#include "records/file_lock.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/busy_files.h"
#include "ui/screen_parts.h"
#include "ui/shared_messages.h"
#include "ui/storage_failure.h"
#include "vehicles/vehicle_record.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

namespace {

const QString kPickTitle = QStringLiteral("Importa da file");
const QString kPickFilter = QStringLiteral("File CSV (*.csv *.txt);;Tutti i file (*)");
const QString kCannotRead = QStringLiteral("Attenzione: il file non si può importare.\n\r\n\r");
const QString kNotImported = QStringLiteral("(non importare)");

constexpr QSize kWindow(980, 620);

// An empty path means the file dialog was cancelled; a file that readFile refuses shows its reason
// and opens no import window.
void openFor(AppContext& ctx, QWidget* opener, ImportDialog::Destination destination) {
    const QString path = ctx.dialogs->openFile(opener, kPickTitle, kPickFilter);
    if (path.isEmpty())
        return;
    QString why;
    std::optional<csv::Table> table = csv::readFile(path, &why);
    if (!table) {
        ctx.dialogs->notice(opener, NoticeKind::Warning, kCannotRead + why);
        return;
    }
    (new ImportDialog(ctx, opener, path, std::move(*table), std::move(destination)))->present();
}

} // namespace

ImportDialog::ImportDialog(AppContext& ctx, QWidget* opener, const QString& sourceFile, csv::Table table,
                           Destination destination)
    : DialogScreen(ctx, opener, QStringLiteral("frmImporta"),
                   destination.vehicles ? QStringLiteral(" Importazione schede veicolo da file")
                                        : QStringLiteral(" Importazione costi sostenuti da file"),
                   Window::FixedCentred, kWindow),
      m_destination(std::move(destination)) {
    // The table is moved into the model, so from here on it is read through m_model->table().
    m_model = new ImportPreviewModel(*m_destination.target, std::move(table), m_destination.year, this);
    const csv::Table& rows = m_model->table();
    setGradient(QColor(0x68, 0x99, 0xC2));
    const QFont plain = fonts::verdana(9);
    const QFont bold = fonts::verdana(10, QFont::Bold);
    const QColor ink(0x00, 0x00, 0x8B);

    screen_parts::label(this, QStringLiteral("lblFile"), QRect(12, 8, 956, 22),
                        QStringLiteral("File: ") + QDir::toNativeSeparators(sourceFile), {bold, ink});
    QLabel* help = screen_parts::label(
        this, QStringLiteral("lblIstruzioni"), QRect(12, 32, 956, 36),
        QStringLiteral("Per ogni colonna del file scegliere il campo da riempire. Le righe con problemi sono in "
                       "rosso: correggere la scelta delle colonne o la cella (doppio clic; F8: riga successiva con "
                       "problemi). Si importa solo quando nessuna riga ha problemi, tutte insieme. (* obbligatorio)"),
        {plain, ink});
    help->setWordWrap(true);

    auto* columns = new QScrollArea(this);
    columns->setObjectName(QStringLiteral("pnlColonne"));
    columns->setGeometry(12, 76, 300, 450);
    columns->setWidgetResizable(true);
    auto* list = new QWidget(columns);
    auto* layout = new QGridLayout(list);
    layout->setAlignment(Qt::AlignTop);
    // Entry 0 is "(non importare)", so combo index = field index + 1 and kNotImported (-1) maps to
    // 0; required fields get " *".
    QStringList choices{kNotImported};
    for (const import_rules::Field& f : m_destination.target->fields)
        choices.append(f.required ? f.name + QStringLiteral(" *") : f.name);
    // A remembered choice comes first; recall returns one entry per header column or none, and
    // only when it returns none are columns matched by header name.
    QList<int> mapping = column_memory::recall(m_ctx.settingsFile, m_destination.kind(), *m_destination.target,
                                               rows.header);
    if (mapping.isEmpty())
        mapping = import_rules::mapByHeader(*m_destination.target, rows.header);
    for (qsizetype i = 0; i < rows.header.size(); ++i) {
        auto* name = new QLabel(rows.header[i].simplified(), list);
        name->setFont(plain);
        name->setWordWrap(true);
        auto* combo = new QComboBox(list);
        combo->setObjectName(QStringLiteral("cboColonna%1").arg(i + 1));
        combo->addItems(choices);
        // The entry is the field index plus one, so kNotImported (-1) selects "(non importare)".
        combo->setCurrentIndex(mapping[i] + 1); // kNotImported is -1
        combo->setFont(plain);
        layout->addWidget(name, static_cast<int>(i), 0);
        layout->addWidget(combo, static_cast<int>(i), 1);
        m_columnFields.append(combo);
        // Any column change rechecks every row, since one column feeds all of them.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { recheck(); });
    }
    layout->setColumnStretch(0, 1);
    columns->setWidget(list);

    auto* grid = m_grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grdAnteprima"));
    grid->setGeometry(322, 76, 646, 398);
    grid->setModel(m_model);
    grid->setFont(QFont(QStringLiteral("Tahoma"), 9));
    // Cells can be edited by double click, by the edit key or by starting to type.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // An edited cell rechecks only its own row, not the whole table.
    connect(m_model, &ImportPreviewModel::rowEdited, this, [this](int row) { recheckRow(row); });
    auto* nextProblem = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(nextProblem, &QShortcut::activated, this, [this] { goToNextProblem(); });
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(21);
    grid->horizontalHeader()->setDefaultSectionSize(140);
    grid->setColumnWidth(ImportPreviewModel::kRowColumn, 44);
    grid->setColumnWidth(ImportPreviewModel::kProblemsColumn, 400);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row may have more problems than its cell shows: the chosen row's stand in full below.
    m_rowProblems = screen_parts::label(this, QStringLiteral("lblProblemiRiga"), QRect(322, 478, 646, 48), QString(),
                                        {plain, QColor(0xB0, 0x00, 0x00), Qt::AlignLeft | Qt::AlignTop});
    m_rowProblems->setWordWrap(true);
    // Moving to another row shows that row's full problem list below the grid.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showRowProblems(current.row()); });

    m_summary = screen_parts::label(this, QStringLiteral("lblRiepilogo"), QRect(12, 532, 956, 44), QString(),
                                    {bold, ink});
    m_summary->setWordWrap(true);
    m_import = screen_parts::dialogButton(this, QStringLiteral("cmdImporta"), QRect(748, 580, 104, 30),
                                          QStringLiteral("Importa"));
    auto* cancel = screen_parts::dialogButton(this, QStringLiteral("cmdAnnulla"), QRect(864, 580, 104, 30),
                                              QStringLiteral("Annulla"));
    connect(m_import, &QPushButton::clicked, this, [this] { importRows(); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    // The first full check sets the summary, the problem line and whether Importa is enabled.
    recheck();
}

void ImportDialog::showRowProblems(int row) {
    // QList::value gives an empty list for -1 or a row out of range, and an empty list clears the
    // text without reading rows[row].
    const QStringList problems = m_check.rowProblems.value(row);
    m_rowProblems->setText(problems.isEmpty() ? QString()
                                              : QStringLiteral("Riga %1: ").arg(m_model->table().rows[row].sheetRow) +
                                                    problems.join(QStringLiteral("; ")));
}

QList<int> ImportDialog::mapping() const {
    QList<int> mapping;
    for (QComboBox* combo : m_columnFields)
        mapping.append(combo->currentIndex() - 1);
    return mapping;
}

void ImportDialog::recheck() {
    const QList<int> chosen = mapping();
    // Checks every row against the current choice; the model gets both so it can colour the
    // preview.
    m_check = import_rules::check(*m_destination.target, m_model->table(), chosen, m_destination.year);
    m_model->setCheck(chosen, m_check);
    showSummary();
    // The first row with a problem is the one to look at first.
    const auto first = std::find_if(m_check.rowProblems.cbegin(), m_check.rowProblems.cend(),
                                    [](const QStringList& p) { return !p.isEmpty(); });
    // Shows the first row with problems, or clears the line with -1 when there is none.
    showRowProblems(first == m_check.rowProblems.cend() ? -1 : static_cast<int>(first - m_check.rowProblems.cbegin()));
}

void ImportDialog::recheckRow(int row) {
    // Rechecks the one edited row into m_check with the current column choice.
    import_rules::recheckRow(m_check, row, *m_destination.target, m_model->table(), mapping(), m_destination.year);
    m_model->setRowCheck(row, m_check);
    showSummary();
    showRowProblems(row);
}

void ImportDialog::showSummary() {
    const auto rows = static_cast<int>(m_model->table().rows.size());
    // The lines come in order: general problems, then columns left out, then either the count of
    // rows with problems or, when there is no general problem, the rows ready.
    QStringList lines = m_check.general;
    const QStringList left = import_rules::notImported(m_model->table().header, mapping());
    if (!left.isEmpty())
        lines.append((left.size() == 1 ? QStringLiteral("1 colonna non verrà importata: ")
                                       : QStringLiteral("%1 colonne non verranno importate: ").arg(left.size())) +
                     left.join(QStringLiteral(", ")) + u'.');
    if (m_check.rowsWithProblems > 0)
        lines.append(QStringLiteral("Righe con problemi: %1 su %2. Nessuna riga sarà importata finché "
                                    "ci sono problemi.")
                         .arg(m_check.rowsWithProblems)
                         .arg(rows));
    else if (m_check.general.isEmpty())
        lines.append(rows == 1 ? QStringLiteral("1 riga pronta per l'importazione.")
                               : QStringLiteral("%1 righe pronte per l'importazione.").arg(rows));
    m_summary->setText(lines.join(u'\n'));
    // Blue text and an enabled Importa only when canImport holds; red text otherwise.
    m_summary->setStyleSheet(m_check.canImport() ? QStringLiteral("color: #00008B;")
                                                 : QStringLiteral("color: #B00000;"));
    m_import->setEnabled(m_check.canImport());
}

void ImportDialog::goToNextProblem() {
    const auto rows = static_cast<int>(m_check.rowProblems.size());
    // With no current cell, the search starts at row 0.
    const int from = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    // Walks forward from the row after the current one and wraps around, ending on the current row
    // itself: with 5 rows and row 3 current it tries 4, 0, 1, 2, 3. With no rows the loop does not
    // run, so % never divides by zero.
    for (int step = 1; step <= rows; ++step) {
        const int row = (from + step) % rows;
        if (!m_check.rowProblems[row].isEmpty()) {
            // Keeps the current column, raised to kFirstFileColumn when it lies left of it or is
            // invalid (-1).
            const int column = std::max(m_grid->currentIndex().column(), int(ImportPreviewModel::kFirstFileColumn));
            m_grid->setCurrentIndex(m_model->index(row, column));
            m_grid->scrollTo(m_grid->currentIndex());
            m_grid->setFocus();
            return;
        }
    }
}

// Uses singular or plural wording; for costs, the year text is part of the message.
QString ImportDialog::addedMessage(int count) const {
    if (m_destination.vehicles)
        return count == 1 ? QStringLiteral("Importazione completata: 1 scheda aggiunta all'archivio dei veicoli.")
                          : QStringLiteral("Importazione completata: %1 schede aggiunte all'archivio dei "
                                           "veicoli.")
                                .arg(count);
    return count == 1 ? QStringLiteral("Importazione completata: 1 costo aggiunto all'archivio del %1.")
                            .arg(m_destination.year)
                      : QStringLiteral("Importazione completata: %1 costi aggiunti all'archivio del %2.")
                            .arg(count)
                            .arg(m_destination.year);
}

void ImportDialog::importRows() {
    // Returns at once when the check forbids importing, even though the button is then disabled.
    if (!m_check.canImport())
        return;
    const import_rules::Target& target = *m_destination.target;
    const auto count = static_cast<int>(m_check.records.size());
    qint64 first = 0;
    try {
        // All records go in with one append through a freshly opened store, and a busy file lets
        // the user retry. When it reports nothing written, the dialog stays open.
        const bool written = busy_files::writeOrAskRetry(
            *m_ctx.dialogs, this, [&] { first = import_writer::append(*m_destination.open(), m_check.records); });
        if (!written)
            return;
    } catch (const RecordFileError& error) {
        m_ctx.dialogs->notice(this, NoticeKind::Error,
                              shared_messages::storageFailure(
                                  error, shared_messages::accessFailureIn(m_ctx.programDir, error.systemError())) +
                                  QStringLiteral("\n\r\n\rNessuna riga è stata importata."));
        return;
    }
    // The column choice is remembered only after a successful write.
    column_memory::remember(m_ctx.settingsFile, m_destination.kind(), target, m_model->table().header, mapping());
    m_ctx.dialogs->notice(this, NoticeKind::Information, addedMessage(count));
    try {
        // Failing to keep the full chassis numbers only warns: the records are already in, and the
        // dialog closes anyway.
        import_writer::keepFullChassis(m_ctx.stores(), first, m_check.records, m_check.fullChassis);
    } catch (const RecordFileError&) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning,
                              QStringLiteral("Attenzione: ") + import_writer::chassisNotKept());
    }
    close();
}

namespace csv_import {

void openForVehicles(AppContext& ctx, QWidget* opener) {
    // Cards have no year text, so the destination's year is empty.
    openFor(ctx, opener, {&import_rules::vehicles(), [&ctx] { return ctx.stores().vehicles(); }, QString(), true});
}

void openForCosts(AppContext& ctx, QWidget* opener, int year) {
    // A negative year gives an empty text; any other is padded to four digits, e.g. 987 becomes
    // 0987. year is captured by value and ctx by reference.
    const QString text = year < 0 ? QString() : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    openFor(ctx, opener, {&import_rules::costs(), [&ctx, year] { return ctx.stores().costYear(year); }, text, false});
}

} // namespace csv_import
