/*
 * Finds the records behind a chosen result row. It scans the whole file, rebuilds each record's
 * row and compares it with the selected text, both trimmed. Each matching record goes to handOver.
 * The screen is closed afterwards whether the hand-over worked or threw.
 */
#include "lists/row_hand_over.h"

#include "lists/fixed_width.h"
#include "lists/result_list.h"
#include "storage/record_store.h"

#include <QWidget>

void forEachRecordOfRow(RecordSource& file, const QString& selectedRow,
                        const std::function<QString(QByteArrayView)>& rowOf,
                        const std::function<void(RecordId, QByteArrayView)>& handOver) {
    // This overload takes a row builder that needs only the record, and wraps it to ignore the id.
    forEachRecordOfRow(
        file, selectedRow, [&](RecordId, QByteArrayView record) { return rowOf(record); }, handOver);
}

void forEachRecordOfRow(RecordSource& file, const QString& selectedRow,
                        const std::function<QString(RecordId, QByteArrayView)>& rowAt,
                        const std::function<void(RecordId, QByteArrayView)>& handOver) {
    const QStringView wanted = fixed_width::trimmed(selectedRow);
    file.scan([&](RecordId id, QByteArrayView record) {
        const QString row = rowAt(id, record);
        if (fixed_width::trimmed(row) == wanted)
            handOver(id, record);
        // The callback never returns false, so a match does not ask the scan to stop. Several
        // records sharing one row can each reach handOver.
        return true;
    });
}

void handOverByRow(QWidget* screen, const ResultList& list, const RowHandOver& how) {
    try {
        std::unique_ptr<RecordStore> file = how.open();
        // The file is opened before the selection is checked. With no row selected, the throw is
        // caught below and nothing is handed over.
        if (list.selectedRow() < 0)
            throw RecordFileError("no row selected");
        if (how.rowAt)
            forEachRecordOfRow(*file, list.selectedText(), how.rowAt, how.handOver);
        else
            forEachRecordOfRow(*file, list.selectedText(), how.rowOf, how.handOver);
        // The file is closed and released before afterClose runs.
        file->close();
        file.reset();
        if (how.afterClose)
            how.afterClose();
    } catch (const std::exception&) {
        // Closed silently: the user sees the screen go, as after a hand-over.
    }
    // This is reached after success and after any std::exception alike.
    screen->close();
}
