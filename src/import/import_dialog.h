#pragma once

#include "import/csv_table.h"
#include "import/import_rules.h"
#include "storage/record_store.h"
#include "ui/dialog_screen.h"

#include <QList>
#include <QString>

class ImportPreviewModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// frmImporta: the rows of a spreadsheet file before they become vehicle cards or cost
// entries. Each file column is matched to a field (by its header or the choice remembered for
// that header, changeable), every row's problems are shown and can be corrected in the grid (F8
// goes to the next row with a problem), and "Importa" appends all rows in one go, only when none
// has a problem.
class ImportDialog : public DialogScreen {
    Q_OBJECT
public:
    struct Destination {
        const import_rules::Target* target;
        OpenRecordStore open; // the store the records are appended to
        QString year;         // cost entries: the year of that store
        bool vehicles;
        QString kind() const { return vehicles ? QStringLiteral("veicoli") : QStringLiteral("costi"); }
    };

    ImportDialog(AppContext& ctx, QWidget* opener, const QString& sourceFile, csv::Table table,
                 Destination destination);

    const import_rules::Check& currentCheck() const { return m_check; }

private:
    QList<int> mapping() const;
    void recheck();
    void recheckRow(int row);
    void showSummary();
    void showRowProblems(int row);
    void goToNextProblem();
    void importRows();
    QString addedMessage(int count) const;

    Destination m_destination;
    QList<QComboBox*> m_columnFields;
    import_rules::Check m_check;
    ImportPreviewModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_rowProblems = nullptr;
    QPushButton* m_import = nullptr;
};

// "Importa da file...": asks for a CSV file and opens its preview over `opener`.
namespace csv_import {

void openForVehicles(AppContext& ctx, QWidget* opener);
// `year` is the year open on the cost screen (-1 when none is).
void openForCosts(AppContext& ctx, QWidget* opener, int year);

} // namespace csv_import
