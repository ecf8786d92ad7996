/*
 * Shows the backups of the data folder in a grid, with a progress strip and buttons for a backup,
 * a restore and a check. It never runs jobs itself: the buttons call the shared BackupRunner, and
 * the runner's started, progressed and finished signals drive the bar, the info line and a reload
 * of the list. The list is read on a short-lived thread and handed back to the GUI thread through
 * a QPointer-guarded queued call. m_backups holds the summaries in row order, and the grid's row
 * indexes are used to look them up. m_loading and the runner's state decide which buttons are
 * enabled, and the screen refuses to close while a restore runs.
 */
#include "backup/backup_screen.h"

#include "app/app_context.h"
#include "backup/backup_runner.h"
#include "help/help_topics.h"
#include "ui/artwork.h"
#include "ui/picture_menu_keys.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/status_hints.h"
#include "ui/tool_frame.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>

namespace {

// The text put back in the info line when a job ends and the bar is hidden.
const QString kIdleHint = QStringLiteral("Backup dei dati e ripristino da un backup.");

} // namespace

BackupScreen::BackupScreen(AppContext& ctx, QWidget* opener, BackupRunner& runner)
    : DialogScreen(ctx, opener, QStringLiteral("frmBackup"), QStringLiteral(" Vestrano 3.0 - Backup e ripristino"),
                   Window::FixedCentred, screen_sizes::kListWindow),
      m_runner(runner) {
    const ToolFrame frame = buildToolFrame(this, kIdleHint, 560);
    m_info = frame.info;
    m_bar = new QProgressBar(frame.strip);
    m_bar->setObjectName(QStringLiteral("barProgresso"));
    // The bar sits in the strip to the right of the info text and stays hidden until a job starts.
    m_bar->setGeometry(580, 8, 270, 18);
    m_bar->setRange(0, 100);
    m_bar->hide();

    StatusHints* hints = frame.hints;

    m_backupButton = screen_parts::pictureButton(
        this, QStringLiteral("cmdBackup"), QRect(20, 20, 190, 36),
        art::buttonPicture(QSize(190, 36), QStringLiteral("Esegui backup ora")), QStringLiteral("Esegui backup ora"));
    m_restoreButton = screen_parts::pictureButton(this, QStringLiteral("cmdRipristina"), QRect(220, 20, 190, 36),
                                                  art::buttonPicture(QSize(190, 36), QStringLiteral("Ripristina")),
                                                  QStringLiteral("Ripristina"));
    m_verifyButton = screen_parts::pictureButton(this, QStringLiteral("cmdVerifica"), QRect(420, 20, 190, 36),
                                                 art::buttonPicture(QSize(190, 36), QStringLiteral("Verifica")),
                                                 QStringLiteral("Verifica"));
    reachByKeyboard({m_backupButton, m_restoreButton, m_verifyButton});
    hints->add(m_backupButton, QStringLiteral("Salva ora una copia di tutti i dati nella cartella Backup."));
    hints->add(m_restoreButton, QStringLiteral("Rimette i dati come erano al momento del backup scelto."));
    hints->add(m_verifyButton,
               QStringLiteral("Rilegge per intero il backup scelto e controlla che ogni file sia integro."));

    QWidget* container = frame.work;
    screen_parts::label(container, QStringLiteral("lblCartella"), QRect(8, 4, 826, 22),
                        QStringLiteral("Cartella: %1").arg(QDir::toNativeSeparators(backup::folderIn(ctx.programDir))),
                        {QFont(QStringLiteral("Tahoma"), 9), QColor(0x20, 0x30, 0x60)});

    // The seven columns match the seven cells showList appends to each row: date, size, four
    // content cells and the type.
    m_model = new QStandardItemModel(0, 7, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Data del backup"), QStringLiteral("Dimensione"),
                                        QStringLiteral("Schede"), QStringLiteral("Costi per anno"),
                                        QStringLiteral("Foto"), QStringLiteral("Allegati"), QStringLiteral("Tipo")});
    m_grid = new QTableView(container);
    m_grid->setObjectName(QStringLiteral("grdBackup"));
    m_grid->setGeometry(6, 28, 830, 406);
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
    // Only the first six columns get a width; the last one, "Tipo", takes the remaining space
    // through setStretchLastSection.
    const int widths[] = {140, 80, 60, 250, 50, 60};
    for (int i = 0; i < 6; ++i)
        m_grid->setColumnWidth(i, widths[i]);
    hints->addBackground(m_grid->viewport());

    connect(m_backupButton, &QPushButton::clicked, this,
            [this] { m_runner.startBackup(BackupRunner::Job::OnRequest); });
    connect(m_restoreButton, &QPushButton::clicked, this, [this] { restoreChosen(); });
    connect(m_verifyButton, &QPushButton::clicked, this, [this] { verifyChosen(); });
    connect(frame.help, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, help::Topic::Backup); });
    // Changing the selection can make the chosen row readable or not, or a folder or not, so the
    // button states are worked out again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });

    // The activity text is kept so that each later progress tick can prefix it, as in "Verifica in
    // corso... 40%".
    connect(&m_runner, &BackupRunner::started, this, [this](BackupRunner::Job job) {
        m_activity = BackupRunner::activityText(job);
        m_bar->show();
        updateButtons();
    });
    connect(&m_runner, &BackupRunner::progressed, this, [this](int percent) { showProgress(percent); });
    // A reload after any job: a backup adds an archive, and a restore adds the folder of data set
    // aside.
    connect(&m_runner, &BackupRunner::finished, this, [this] {
        m_bar->hide();
        m_info->setText(kIdleHint);
        loadList();
    });
    // A screen opened while a job is already running has missed started(), so it takes the job and
    // the percentage from the runner directly.
    if (m_runner.isRunning()) {
        m_activity = BackupRunner::activityText(m_runner.job());
        m_bar->show();
        showProgress(m_runner.percent());
    }
}

BackupScreen* BackupScreen::open(AppContext& ctx, QWidget* opener, BackupRunner& runner) {
    auto* screen = new BackupScreen(ctx, opener, runner);
    // Called before present(), so m_loading already disables restore and verify when the screen
    // first shows.
    screen->loadList();
    screen->present();
    return screen;
}

void BackupScreen::showProgress(int percent) {
    m_bar->setValue(percent);
    // For example, "Backup in corso..." and 42 give "Backup in corso... 42%".
    m_info->setText(QStringLiteral("%1 %2%").arg(m_activity).arg(percent));
}

void BackupScreen::loadList() {
    // Set before the thread starts, so restore and verify stay disabled while m_backups may still
    // describe the previous list.
    m_loading = true;
    updateButtons();
    const QString dir = m_ctx.programDir;
    // The screen can be closed and deleted before the worker finishes. The QPointer becomes null
    // then, and the result is dropped instead of reaching a deleted screen.
    QPointer<BackupScreen> self(this);
    QThread* worker = QThread::create([self, dir] {
        const QList<backup::Summary> found = backup::summariseAll(dir);
        // Posted to the application object, so showList runs on the GUI thread, where the model
        // and widgets live.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, found] {
            if (self)
                self->showList(found);
        });
    });
    // The thread deletes itself once it has finished and is never joined.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void BackupScreen::showList(const QList<backup::Summary>& backups) {
    m_backups = backups;
    // The model is cleared and m_backups replaced at the same time, so row r of the grid always
    // matches m_backups[r].
    m_model->removeRows(0, m_model->rowCount());
    for (const backup::Summary& s : backups) {
        QList<QStandardItem*> row;
        // Each call appends one cell to the row being built, left-aligned unless another alignment
        // is given.
        const auto cell = [&row](const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* item = new QStandardItem(text);
            item->setTextAlignment(align);
            row.append(item);
        };
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        cell(s.takenAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        cell(backup::sizeText(s.bytes), right);
        if (s.readable) {
            cell(QString::number(s.cards), right);
            cell(backup::yearsText(s));
            cell(QString::number(s.photos), right);
            cell(QString::number(s.attachments), right);
        } else {
            cell(QString());
            cell(s.isFolder ? QStringLiteral("cartella non ripristinabile") : QStringLiteral("archivio non leggibile"));
            cell(QString());
            cell(QString());
        }
        cell(backup::occasionText(s.occasion));
        m_model->appendRow(row);
    }
    // Cleared before updateButtons(), so the buttons see the new list; listLoaded() comes last,
    // when rows and buttons are both ready.
    m_loading = false;
    updateButtons();
    emit listLoaded();
}

void BackupScreen::updateButtons() {
    const bool idle = !m_runner.isRunning();
    // A backup on request needs only an idle runner, not a selection or a loaded list.
    m_backupButton->setEnabled(idle);
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    // QList::value gives a default Summary, with readable false, for a row outside m_backups,
    // which leaves restore disabled.
    m_restoreButton->setEnabled(idle && !m_loading && !chosen.isEmpty() &&
                                m_backups.value(chosen.first().row()).readable);
    // An unreadable archive can be checked too: the check says what is wrong with it. A folder set
    // aside before a restore is plain files with no check list: nothing to verify.
    m_verifyButton->setEnabled(idle && !m_loading && !chosen.isEmpty() &&
                               !m_backups.value(chosen.first().row()).isFolder);
}

// Any request to close the dialog comes through here, whatever its result.
void BackupScreen::done(int result) {
    // While the files of the data folder are swapped, this copy waits here, with the progress in
    // sight, rather than save into a file that is about to be replaced.
    if (m_runner.isRestoring()) {
        // The waiting text replaces the activity, so each following progress tick keeps showing it
        // until the restore ends.
        m_activity = QStringLiteral("Ripristino in corso, attendere la fine...");
        showProgress(m_runner.percent());
        return;
    }
    DialogScreen::done(result);
}

void BackupScreen::restoreChosen() {
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    // Checked again because the button state can lag behind the runner, for example when a watch
    // tick has just started a backup.
    if (chosen.isEmpty() || m_runner.isRunning())
        return;
    const backup::Summary s = m_backups.value(chosen.first().row());
    // Asks with No as the default. The wording changes for a safety folder, and the date uses the
    // same format as the grid's first column.
    if (!m_ctx.dialogs->questionDefaultNo(
            this, (s.isFolder ? QStringLiteral("Ripristinare i dati com'erano prima del ripristino del %1?\r\n\r\n")
                              : QStringLiteral("Ripristinare i dati com'erano al backup del %1?\r\n\r\n"))
                          .arg(s.takenAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) +
                      QStringLiteral("I dati attuali vengono messi da parte nella cartella Backup. Finché il "
                                     "ripristino non è finito, nessuna copia del programma può salvare in questa "
                                     "cartella dei dati.")))
        return;
    // While the question was up, the watch may have started a backup of changes.
    if (!m_runner.startRestore(s.path))
        m_ctx.dialogs->notice(this, NoticeKind::Warning,
                              QStringLiteral("È in corso un backup dei dati: il ripristino si potrà avviare quando "
                                             "sarà finito."));
}

void BackupScreen::verifyChosen() {
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    // There is no idle check here: startVerify() simply returns false when another job is running,
    // and nothing is shown to the user.
    if (chosen.isEmpty())
        return;
    m_runner.startVerify(m_backups.value(chosen.first().row()).path);
}
