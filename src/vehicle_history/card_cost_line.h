#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
struct AppContext;

// Under the vehicle card: what the vehicle cost over all years, this year and per km, read-only,
// and the button that opens its dossier. The figures are worked out once the card has stayed on
// screen a moment, so paging through the cards never waits on the registers.
class CardCostLine : public QWidget {
    Q_OBJECT
public:
    CardCostLine(AppContext& ctx, QWidget* parent);

    // A stored card (id > 0) and its plate, or a new card (id 0).
    void showCard(qint64 cardId, const QString& plate);
    // For tests: the figures as shown once worked out.
    QString figures() const;

signals:
    void dossierRequested(qint64 cardId);

private:
    void work();

    AppContext& m_ctx;
    QLabel* m_figures = nullptr;
    QPushButton* m_dossier = nullptr;
    QTimer m_pending;
    qint64 m_cardId = 0;
    QString m_plate;
};
