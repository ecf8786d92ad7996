/*
 * A row of two link-styled buttons and a label that shows where the data lives. choose takes a
 * folder from a dialog, checks and seeds it, makes it m_ctx.programDir and drops any database.
 * chooseDatabase takes an address, validates it and switches m_ctx to it. Either path then
 * refreshes the label, tries to save the choice to the settings file, warning if that fails but
 * keeping the choice, and emits changed.
 */
#include "ui/data_folder_choice.h"

#include "app/app_context.h"
#include "app/data_folder.h"
#include "storage/pg_connection.h"
#include "storage/storage_location.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Scegli la cartella dei dati");
const QString kNotRemembered = QStringLiteral(
    "Attenzione: non è stato possibile ricordare la cartella scelta; sarà usata fino alla chiusura "
    "del programma.");
const QString kNotSeeded = QStringLiteral(
    "Attenzione: non è stato possibile copiare la password iniziale nella cartella scelta.");

const QString kDatabaseCaption = QStringLiteral("Database PostgreSQL");
const QString kDatabasePrompt = QStringLiteral(
    "Indirizzo del database PostgreSQL che tiene i dati, ad esempio\npostgresql://utente@server/parco oppure "
    "service=parco.\nLa password non va scritta qui: si tiene nel file ~/.pgpass o nella variabile PGPASSWORD.\n"
    "Lasciare vuoto per tornare alla cartella dei dati.");
const QString kNotADatabase = QStringLiteral(
    "Attenzione: \"%1\" non è l'indirizzo di un database PostgreSQL (postgresql://utente@server/database oppure "
    "parole chiave come service=parco).");
const QString kHoldsPassword = QStringLiteral(
    "Attenzione: l'indirizzo contiene una password, che il programma non conserva.\n\r\n\rToglierla "
    "dall'indirizzo e tenerla nel file ~/.pgpass, nella variabile PGPASSWORD o in un file di servizio di "
    "PostgreSQL.");
const QString kDatabaseNotRemembered = QStringLiteral(
    "Attenzione: non è stato possibile ricordare il database scelto; sarà usato fino alla chiusura del programma.");

} // namespace

DataFolderChoice::DataFolderChoice(AppContext& ctx, const QString& seededFile, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_seededFile(seededFile) {
    auto* button = new QPushButton(QStringLiteral("Cartella dati..."), this);
    button->setObjectName(QStringLiteral("cmdCartellaDati"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #00008B; text-decoration: underline; border: none;"
                                         " padding: 0px; text-align: left; }"));
    button->setToolTip(QStringLiteral("Scegli la cartella in cui il programma tiene i dati, "
                                      "ad esempio una cartella condivisa in rete."));

    auto* database = new QPushButton(QStringLiteral("Database..."), this);
    database->setObjectName(QStringLiteral("cmdDatabase"));
    database->setFlat(true);
    database->setCursor(Qt::PointingHandCursor);
    database->setStyleSheet(button->styleSheet());
    database->setToolTip(QStringLiteral("Tieni i dati in un database PostgreSQL, ad esempio per più sedi o molti "
                                        "utenti insieme."));

    m_folder = new QLabel(this);
    m_folder->setObjectName(QStringLiteral("lblCartellaDati"));
    // With a zero minimum width and an ignored horizontal size policy, the layout may shrink the
    // label below its text. showFolder then elides the text to fit the width it got.
    m_folder->setMinimumWidth(0);
    m_folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(button);
    row->addWidget(database);
    // A stretch of 1 gives the label all the room the two buttons leave.
    row->addWidget(m_folder, 1);

    connect(button, &QPushButton::clicked, this, &DataFolderChoice::choose);
    connect(database, &QPushButton::clicked, this, &DataFolderChoice::chooseDatabase);
    showFolder();
}

void DataFolderChoice::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The elided text depends on the label's width, so it is rebuilt on every resize.
    showFolder();
}

void DataFolderChoice::showFolder() {
    // An empty m_ctx.database means the folder is in use. The tooltip always carries the full path
    // or description, while the label may be cut in the middle.
    const QString shown = m_ctx.database.isEmpty() ? QDir::toNativeSeparators(m_ctx.programDir)
                                                   : PgConnection::describe(m_ctx.database);
    m_folder->setToolTip(shown);
    // The scheme says nothing the link beside it does not: the room goes to user, server and database.
    const QString brief = m_ctx.database.isEmpty() ? shown : QString(shown).remove(QStringLiteral("postgresql://"));
    m_folder->setText(m_folder->fontMetrics().elidedText(brief, Qt::ElideMiddle, m_folder->width()));
}

void DataFolderChoice::choose() {
    const QString dir = m_ctx.dialogs->chooseFolder(window(), kTitle, m_ctx.programDir);
    // An empty answer from the dialog means the user cancelled.
    if (dir.isEmpty())
        return;
    if (const QString problem = data_folder::problemWith(dir); !problem.isEmpty()) {
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, problem);
        return;
    }
    const QString programDir = data_folder::withSeparator(QDir(dir).absolutePath());
    // Seeding is tried before anything in m_ctx changes, so a folder that is refused or fails to
    // seed leaves the old place in use.
    if (!data_folder::seed(programDir, m_ctx.deliveredDir, m_seededFile)) {
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, kNotSeeded);
        return;
    }
    m_ctx.programDir = programDir;
    // A folder chosen is where the fleet is from now on, instead of any database.
    const bool leftDatabase = !m_ctx.database.isEmpty();
    if (leftDatabase)
        m_ctx.useDatabase(QString());
    showFolder();
    // The || stops at the first failure, so when the folder cannot be saved the cleared database
    // is not saved either. One warning covers both cases.
    if (!data_folder::remember(m_ctx.settingsFile, dir) ||
        (leftDatabase && !data_folder::rememberDatabase(m_ctx.settingsFile, QString())))
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, kNotRemembered);
    emit changed();
}

void DataFolderChoice::chooseDatabase() {
    const std::optional<QString> answer = m_ctx.dialogs->input(window(), kDatabaseCaption, kDatabasePrompt,
                                                               m_ctx.database);
    // No answer means the user cancelled the input dialog.
    if (!answer)
        return;
    const QString address = answer->trimmed();
    // An unchanged address needs no work, except a database address with no m_ctx.storage open.
    // That case falls through, and useDatabase is tried again.
    if (address == m_ctx.database && (address.isEmpty() || m_ctx.storage))
        return;
    // An empty address passes this check and goes back to the data folder.
    if (!address.isEmpty() && !storage_location::isDatabase(address)) {
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, kNotADatabase.arg(address));
        return;
    }
    if (storage_location::holdsPassword(address)) {
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, kHoldsPassword);
        return;
    }
    // The connection is attempted before anything is saved, so a database that cannot be reached
    // leaves the settings untouched, and its StorageError reason is shown to the user.
    try {
        m_ctx.useDatabase(address);
    } catch (const StorageError& e) {
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, e.reason());
        return;
    }
    showFolder();
    if (!data_folder::rememberDatabase(m_ctx.settingsFile, address))
        m_ctx.dialogs->notice(window(), NoticeKind::Warning, kDatabaseNotRemembered);
    emit changed();
}
