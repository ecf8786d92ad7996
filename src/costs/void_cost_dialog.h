#pragma once

#include "ui/form_dialog.h"

#include <QDate>

#include <functional>

class QLineEdit;

// frmAnnullaCosto: why and when the entry on the cost screen is voided. `record` stores it and
// returns false to keep the dialog open.
class VoidCostDialog : public FormDialog {
    Q_OBJECT
public:
    struct Answer {
        QString reason;
        QDate date;
    };

    VoidCostDialog(AppContext& ctx, QWidget* opener, const QString& entryTitle,
                   std::function<bool(const Answer&)> record);

    // What the fields say, or nothing and the warning to show.
    std::optional<Answer> answerOnScreen(QString* warning) const;
    void record();

private:
    std::function<bool(const Answer&)> m_record;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_date = nullptr;
};
