#pragma once

#include "ui/form_dialog.h"

#include <QDate>

#include <functional>

class QLineEdit;

// What the user says was done: the day, the odometer, what it cost (optional), a note and,
// for a card deadline, the next date (proposed, editable).
struct ServiceDoneEntry {
    QDate date;
    qint64 km = -1; // -1 not given
    QString amount; // empty: no cost entry
    QString note;
    QDate nextDate; // invalid: the plan's own interval
};

// frmInterventoFatto: "Fatto" on a plan item. `record` stores the entry; it returns false to
// keep the dialog open. `proposeNext` gives the next date for a done date; the user may change it
// only where `nextEditable` (a card deadline, whose date the card keeps), elsewhere it is shown.
class ServiceDoneDialog : public FormDialog {
    Q_OBJECT
public:
    ServiceDoneDialog(AppContext& ctx, QWidget* opener, const QString& itemName, std::optional<qint64> kmToday,
                      std::function<QDate(const QDate&)> proposeNext, bool nextEditable,
                      std::function<bool(const ServiceDoneEntry&)> record);

    std::optional<ServiceDoneEntry> entryOnScreen(QString* warning) const;
    void record();

private:
    void proposeNextDate();

    std::function<QDate(const QDate&)> m_proposeNext;
    std::function<bool(const ServiceDoneEntry&)> m_record;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_km = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_note = nullptr;
    QLineEdit* m_next = nullptr;
    QDate m_proposedFor;
    bool m_nextEditable;
};
