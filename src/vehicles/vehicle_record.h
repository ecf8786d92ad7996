/*
 * Holds one vehicle card as a list of field texts indexed by Field, in the same order as the
 * fields of layout(). encode() and decode() convert between that list and the fixed-size file
 * record through the layout. The first kDataFieldCount entries are the card's edit fields; the
 * rest are the three attachment file names and their descriptions.
 */
#pragma once

#include "records/record_layout.h"

#include <QString>
#include <QStringList>

// One vehicle card of Parco_Automezzi.pro: 38 ShortText fields, 3370 bytes.
struct TSchedaVeicolo {
    enum Field {
        Tipo,
        Destinazione,
        Marca,
        Modello,
        Targa,
        Anno,
        Colore,
        Telaio,
        Pneumatici,
        Stato,
        Chilometri,
        Lettura,
        Alimentazione,
        Cilindrata,
        KW,
        Ambiente,
        Posti,
        Portata,
        Compagnia,
        TelAssicuratore,
        Polizza,
        Incidenti,
        Proprietario,
        Autista,
        TelAutista,
        Meccanico,
        TelMeccanico,
        ScadRevisione,
        ScadTagliando,
        ScadAssicurazione,
        ScadBollo,
        Note,
        File01,
        File02,
        File03,
        Desc01,
        Desc02,
        Desc03,
        FieldCount
    };
    // Tipo through Note are the first 32 enumerators, so this count decides whether controlName()
    // gives the "txt" or "lbl" prefix.
    static constexpr int kDataFieldCount = 32; // Tipo .. Note are edit fields on the card
    static constexpr int kRecordSize = 3370;

    static const RecordLayout& layout();
    static QString fieldName(int field) { return QString::fromLatin1(layout().field(field).name); }
    // The control that shows a field on the card screen: txtTipo ... txtNote, lblFile01 ... lblDesc03.
    static QString controlName(int field);

    // Starts with FieldCount empty strings, so every Field value indexes an existing entry.
    QStringList values = QStringList(FieldCount);

    QString& operator[](Field f) { return values[f]; }
    const QString& operator[](Field f) const { return values[f]; }

    QByteArray encode() const { return layout().encode(values); }
    static TSchedaVeicolo decode(QByteArrayView record) {
        TSchedaVeicolo card;
        // The values are exactly the list the layout decodes from the record.
        card.values = layout().decode(record);
        return card;
    }
};
