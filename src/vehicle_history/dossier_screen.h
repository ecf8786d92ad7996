#pragma once

#include "storage/record_store.h"
#include "ui/dialog_screen.h"

// frmFascicolo: the vehicle dossier of one card, shown in the preview, printed or saved as PDF.
class DossierScreen : public DialogScreen {
    Q_OBJECT
public:
    static DossierScreen* open(AppContext& ctx, QWidget* opener, RecordId cardId);

private:
    enum class Command { Preview, Print, SavePdf };

    DossierScreen(AppContext& ctx, QWidget* opener, RecordId cardId);
    void run(Command command);

    RecordId m_cardId;
};
