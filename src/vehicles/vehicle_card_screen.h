#pragma once

#include "history/vehicle_life.h"
#include "ui/record_screen.h"
#include "vehicles/vehicle_record.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;
class PictureBox;
class QLineEdit;
class QPushButton;

// frmAutoparco: one vehicle card at a time, browsed, saved and duplicated in
// Parco_Automezzi.pro. Other screens reach its controls by name.
class VehicleCardScreen : public RecordScreen {
    Q_OBJECT
public:
    explicit VehicleCardScreen(AppContext& ctx);

    // Empties fields, attachments and position, shows the placeholder, focus on txtTipo.
    void clearCard();
    // Fills the 32 fields and the six attachment labels, sets the position; the caller has
    // closed the file before the photo is loaded.
    void fillFields(const TSchedaVeicolo& card, qint64 position);
    // The record as the screen holds it now (fields and attachment labels, trimmed).
    TSchedaVeicolo cardOnScreen() const;

    // The photo of the card at lblPosizione, or the placeholder when it cannot be read.
    void loadPhoto();
    // Stores the picture on screen as the photo of the card at lblPosizione (JPEG). Returns
    // why it could not, or an empty text.
    QString savePhoto();
    // Warns, after the card's own message, that its photo was not stored.
    void reportPhotoNotSaved(const QString& error);
    void showPlaceholder();

    // One of the card's deadline dates was moved in the file (a deadline marked done): when that
    // card is on screen, its field shows the new date and a later save does not take the move for
    // another copy's change. The other fields keep what the user typed.
    void takeStoredDeadline(qint64 cardId, TSchedaVeicolo::Field field);

    QLineEdit* field(int index) const { return m_fields[index]; }
    // The card's panel, for a strip another feature adds under the notes.
    QWidget* cardPanel() const { return m_panel; }
    QLabel* attachmentLabel(int index) const { return m_attachments[index - TSchedaVeicolo::kDataFieldCount]; }

signals:
    // Tools that open another feature's screen over this one, which the program wires up.
    void searchAsked();
    void exportAsked();
    void importFromFileAsked();
    // The card on screen as the printout takes it: the 32 field texts and the picture shown.
    void printoutAsked(bool preview, const QStringList& fields, const QImage& picture);
    // The vehicle's maintenance plan or fuel log asked for; only for a card stored in the file.
    void maintenanceRequested(qint64 cardId);
    void fuelRequested(qint64 cardId);
    // A card written to the file, after its messages: what other records follow from it (the
    // odometer reading) are added by whoever listens. `before` is the card as it was loaded,
    // nullptr for a new card.
    void cardSaved(qint64 cardId, const TSchedaVeicolo& saved, const TSchedaVeicolo* before);
    // Another card on screen: a stored one (its id and plate as loaded) or, with id 0, a new one.
    void cardShown(qint64 cardId, const QString& plate);

protected:
    void onShow() override;
    std::unique_ptr<RecordStore> openStore() const override;
    void showStoredRecord(const QByteArray& record, qint64 position) override;

private:
    void buildToolbar(QWidget* panel);
    void buildFields(QWidget* panel);
    void buildPhotoArea(QWidget* panel);
    void buildVehicleLogButtons(QWidget* panel);

    void openCalendar(QLineEdit* field);
    void openAttachments();
    void showPicture(const QImage& picture);
    void loadPhotoFromDisk();
    void savePhotoCopy();
    void zoomPhoto();

    void save();
    void duplicate();

    // The full chassis number and the vehicle's state, kept beside the card.
    void showHistoryOf(qint64 position, const TSchedaVeicolo& card);
    void showLife(const VehicleState& state);
    void openLifeDialog();
    // Returns why the full chassis number could not be kept, or an empty text.
    QString keepFullVin(qint64 cardId);

    QWidget* m_panel = nullptr;
    QList<QLineEdit*> m_fields;
    QList<QLabel*> m_attachments;
    PictureBox* m_photo = nullptr;
    PictureBox* m_placeholder = nullptr;
    QPushButton* m_focusSink = nullptr;
    QPointer<QWidget> m_calendar;
    std::optional<TSchedaVeicolo> m_asLoaded; // the card as read from the file or last saved
    QLabel* m_lifeBanner = nullptr;
    VehicleState m_life;
    QString m_vinShown;       // the chassis number as the card showed it
    bool m_vinUnread = false; // the full numbers could not be read when the card was shown
};
