/*
 * Builds the export screen: a preview grid of a source file's records and two buttons that write
 * the grid's contents out, either as an HTML-table .xls or as .xlsx. open constructs the screen,
 * fills the grid and then presents it. The screen keeps only a reference to the ExportSetup, so
 * the setup must outlive the screen. An export first commits any cell being edited and asks for
 * confirmation. It then writes every grid row except the position column under a busy cursor and,
 * on success, offers to open the file.
 */
#include "vehicle_output/export_screen.h"

#include "app/app_context.h"
#include "records/record_file.h"
#include "records/record_layout.h"
#include "ui/artwork.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/status_hints.h"
#include "ui/tool_frame.h"
#include "vehicle_output/export_grid_model.h"
#include "vehicle_output/spreadsheet_file.h"
#include "vehicle_output/xlsx_file.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Asked before each export; a refusal writes nothing.
const QString kAskExport = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi "
                                          "minuti a seconda del numero di schede presenti in "
                                          "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// Asked after a successful write; a yes opens the file through the shell.
const QString kAskOpen = QStringLiteral("Le schede in archivio sono state esportate con "
                                        "successo.\r\n\r\nSi vuole aprire il file di Excel?");
// Shown when either writer reports a failure.
const QString kCannotExport = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che "
    "il file di Excel non sia già "
    "aperto.");

// Holds the busy cursor for the length of one long action.
class BusyCursor {
public:
    // Overrides the cursor for the object's lifetime, so the cursor comes back even when the save
    // throws; copying is deleted so each override is restored exactly once.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// Makes one grid column per setup column in the same order, which the width loop in the
// constructor and the column shift in exportFile rely on.
std::vector<ExportGridModel::Column> ExportSetup::gridColumns() const {
    std::vector<ExportGridModel::Column> grid;
    for (const Column& c : columns)
        grid.push_back({QString::fromUtf8(c.header), c.field, c.editable});
    return grid;
}

// Index 0 is taken to be the position column and skipped, so file column n is setup column n + 1;
// Widths::File picks fileWidth and Widths::Grid picks gridWidth.
spreadsheet::Sheet ExportSetup::sheet(Widths widths) const {
    spreadsheet::Sheet s;
    s.name = sheetName;
    // The position column is only on screen; the file starts at the first field.
    for (std::size_t i = 1; i < columns.size(); ++i)
        s.columns.append({QString::fromUtf8(columns[i].caption),
                          widths == Widths::File ? columns[i].fileWidth : columns[i].gridWidth, columns[i].kind});
    return s;
}

// completeBaseName drops the folder and only the last suffix: "costs.old.xls" gives
// "costs.old.xlsx"; the caller adds the folder back through m_ctx.path.
QString ExportSetup::xlsxFileName() const {
    return QFileInfo(fileName).completeBaseName() + QStringLiteral(".xlsx");
}

// The export writes what the grid holds, so a cell still being typed in must reach the
// model first: the picture buttons take no focus and would not end the editing themselves.
class ExportGrid : public QTableView {
public:
    using QTableView::QTableView;
    // Does nothing unless an editor is open. Committing before closing moves the typed text into
    // the model through setData, and NoHint keeps the view from moving to another cell.
    void finishEditing() {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

ExportScreen::ExportScreen(AppContext& ctx, QWidget* opener, const ExportSetup& setup, OpenRecordStore openSource,
                           OpenKeep openKeep)
    : DialogScreen(ctx, opener, setup.screenName, setup.caption, Window::FixedCentred, screen_sizes::kListWindow),
      m_setup(setup), m_openSource(std::move(openSource)), m_openKeep(std::move(openKeep)) {
    const ToolFrame frame = buildToolFrame(this, QStringLiteral("Esportazione archivio in Microsoft Excel."), 846);
    m_info = frame.info;

    StatusHints* hints = frame.hints;
    hints->addBackground(frame.strip);
    hints->addBackground(m_info);

    auto* exportButton = screen_parts::pictureButton(
        this, QStringLiteral("cmdEsporta"), QRect(20, 20, 170, 36),
        art::buttonPicture(QSize(170, 36), QStringLiteral("Esporta archivio")), QStringLiteral("Esporta archivio"));
    auto* xlsxButton = screen_parts::pictureButton(
        this, QStringLiteral("cmdEsportaXlsx"), QRect(200, 20, 170, 36),
        art::buttonPicture(QSize(170, 36), QStringLiteral("Esporta in .xlsx")), QStringLiteral("Esporta in .xlsx"));
    hints->add(exportButton, QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    hints->add(xlsxButton, QStringLiteral("Esporta l'archivio in una cartella di lavoro .xlsx di Microsoft Excel."));

    QWidget* container = frame.work;

    // The model is parented to the screen and keeps a reference to the setup's layout, so the
    // layout must stay valid for as long as the screen lives.
    m_model = new ExportGridModel(*setup.layout, setup.gridColumns(), this);

    m_grid = new ExportGrid(container);
    m_grid->setObjectName(QStringLiteral("grdRecords"));
    m_grid->setGeometry(6, 6, 830, 428);
    m_grid->setModel(m_model);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_grid->verticalHeader()->hide(); // the position column numbers the rows
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setDefaultSectionSize(21);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Widths are set by index, which matches each grid column to its setup column one for one.
    for (int i = 0; i < static_cast<int>(setup.columns.size()); ++i)
        m_grid->setColumnWidth(i, setup.columns[static_cast<std::size_t>(i)].gridWidth);
    hints->addBackground(m_grid);
    hints->addBackground(m_grid->viewport());

    // Both buttons share exportFile; only the format differs.
    connect(exportButton, &QPushButton::clicked, this, [this] { exportFile(Format::Xls); });
    connect(xlsxButton, &QPushButton::clicked, this, [this] { exportFile(Format::Xlsx); });
    connect(frame.help, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, m_setup.helpTopic); });
}

ExportScreen* ExportScreen::open(AppContext& ctx, QWidget* opener, const ExportSetup& setup, OpenRecordStore openSource,
                                 OpenKeep openKeep) {
    auto* screen = new ExportScreen(ctx, opener, setup, std::move(openSource), std::move(openKeep));
    // The grid is filled before the screen is shown, so it opens with its rows in place.
    screen->fillGrid();
    screen->present();
    return screen;
}

void ExportScreen::fillGrid() {
    try {
        // The keep filter is asked for before the source is opened. A RecordFileError from either
        // leaves the grid as it was, which on a fresh screen means the design rows.
        const ExportGridModel::Keep keep = m_openKeep ? m_openKeep() : ExportGridModel::Keep();
        const std::unique_ptr<RecordStore> file = m_openSource();
        m_model->load(*file, keep);
        file->close();
    } catch (const RecordFileError&) {
        // Only a preview: an unreadable source leaves the rows read so far, or the empty ones.
    }
}

void ExportScreen::exportFile(Format format) {
    // Done first, so a cell still being typed is part of what gets written, and its text is in the
    // model even when the question is then refused.
    m_grid->finishEditing();
    if (!m_ctx.dialogs->question(this, kAskExport))
        return;

    const bool xls = format == Format::Xls;
    const spreadsheet::Sheet sheet = m_setup.sheet(xls ? ExportSetup::Widths::File : ExportSetup::Widths::Grid);
    const QString path = m_ctx.path(xls ? m_setup.fileName : m_setup.xlsxFileName());
    // The sheet has no position column, so file column 0 reads grid column 1.
    const auto cell = [this](int row, int column) { return m_model->cell(row, column + 1); };
    bool written = false;
    {
        // The busy cursor's scope ends before any dialog appears, so the messages show the normal
        // cursor.
        BusyCursor busy;
        // rowCount includes the blank design rows when nothing was loaded, so an empty source
        // still writes ten rows.
        written = xls ? spreadsheet::save(path, sheet, m_model->rowCount(), cell)
                      : xlsx::save(path, sheet, m_model->rowCount(), cell);
    }
    if (!written) {
        m_ctx.dialogs->message(this, kCannotExport);
        return;
    }
    if (m_ctx.dialogs->question(this, kAskOpen))
        m_ctx.shell->open(u'"' + QDir::toNativeSeparators(path) + u'"');
}
