/*
 * Implements what every record screen shares: the status line with hints, the tool bar whose
 * browse buttons call browse, and the save. Each file access runs through guarded, which passes it
 * to busy_files::writeOrAskRetry and turns storage and record file errors into error notices.
 * browse and storeRecordOnScreen each open the store through the subclass's openStore for a single
 * event. storeRecordOnScreen reports its outcome as a Stored value, which tellStored then turns
 * into the matching message. m_loaded goes to every save, which checks the stored record against
 * it and refreshes it.
 */
#include "ui/record_screen.h"

#include "app/app_context.h"
#include "records/text_rules.h"
#include "storage/record_store.h"
#include "ui/busy_files.h"
#include "ui/loaded_record_update.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

} // namespace

RecordScreen::RecordScreen(AppContext& ctx, const QString& name, const QString& caption, const RecordLayout& layout,
                           const QString& appendedMessage)
    : AreaScreen(ctx, name, caption, Window::Maximised), m_loaded(layout), m_appendedMessage(appendedMessage) {}

void RecordScreen::buildStatusLine(QWidget* panel, const QColor& fill, const QString& ready) {
    // The hints are built on m_info, and buildToolBar hands m_hints on, so buildStatusLine has to
    // run first.
    m_info = screen_parts::statusLine(panel, screen_sizes::statusLineAlong(panel->size()), ready, fill);
    m_hints = new StatusHints(m_info, this);
    m_hints->addBackground(this);
    m_hints->addBackground(panel);
}

void RecordScreen::buildToolBar(QWidget* panel, const RecordToolBarPlace& place, const RecordTools& tools) {
    // m_position is the record number label that the tool bar returns; browse and the save both
    // read its text.
    m_position = buildRecordToolBar(this, panel, m_hints, place, tools);
    connectTool("cmdPrimo", [this] { browse(Browse::First); });
    connectTool("cmdIndietro", [this] { browse(Browse::Previous); });
    connectTool("cmdAvanti", [this] { browse(Browse::Next); });
    connectTool("cmdUltimo", [this] { browse(Browse::Last); });
    connectTool("cmdEsci", [this] { close(); });
}

void RecordScreen::connectTool(const char* name, const std::function<void()>& action) {
    // The button is looked up by object name among the screen's descendants, so the name has to be
    // one the tool bar created.
    connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this, action);
}

void RecordScreen::guarded(const std::function<void()>& event) {
    try {
        busy_files::writeOrAskRetry(*m_ctx.dialogs, this, event);
    } catch (const StorageError& e) {
        // A database server out of reach says so itself; what was typed stays on the screen.
        m_ctx.dialogs->notice(this, NoticeKind::Error, e.reason());
    } catch (const RecordFileError& e) {
        m_ctx.dialogs->notice(this, NoticeKind::Error,
                              shared_messages::accessFailureIn(m_ctx.programDir, e.systemError()));
    }
}

void RecordScreen::browse(Browse command) {
    guarded([this, command] {
        const std::unique_ptr<RecordStore> file = openStore();
        // browseStep turns the command, the number on show and the record count into a step; a
        // position of 0 or less reads nothing.
        const BrowseStep step = browseStep(command, m_position->text(), file->count());
        if (step.clearPosition)
            m_position->clear();
        if (step.position > 0) {
            const QByteArray record = file->read(step.position);
            // The file is closed before the record goes on screen, as showStoredRecord expects.
            file->close();
            showStoredRecord(record, step.position);
            return;
        }
        file->close();
        if (step.reportEmpty)
            m_ctx.dialogs->notice(this, NoticeKind::Information, shared_messages::emptyFile());
    });
}

RecordScreen::Stored RecordScreen::storeRecordOnScreen(const QByteArray& record) {
    // Stays Nothing when the user keeps the other copy's record or when guarded catches a file
    // error.
    Stored stored = Stored::Nothing;
    guarded([&] {
        const std::unique_ptr<RecordStore> file = openStore();
        // An empty result means no position is shown, and the save appends.
        const QString position = text::trimmed(m_position->text());
        // 0: the user chose to keep the stored record, and the screen stays as it is.
        const qint64 p = saveRecordOnScreen(*m_ctx.dialogs, this, *file, position, record, m_loaded);
        if (p == 0)
            return;
        // The label shows the position written, which is the new one after an append.
        m_position->setText(QString::number(p));
        file->close();
        // The position captured before the save tells the two outcomes apart: empty means the
        // record was appended.
        stored = position.isEmpty() ? Stored::Appended : Stored::Updated;
    });
    return stored;
}

void RecordScreen::tellStored(Stored stored) {
    // Stored::Nothing shows no message, so a caller can pass the save's result straight through.
    if (stored != Stored::Nothing)
        m_ctx.dialogs->notice(this, NoticeKind::Information, stored == Stored::Updated ? kUpdated : m_appendedMessage);
}
