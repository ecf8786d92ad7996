/*
 * Builds the field lists of the two record kinds that every storage keeps. Each is built once, on
 * first call, as a function-local static, and is returned by reference. Stores can therefore keep
 * a reference to a layout for as long as the program runs.
 */
#include "storage/record_layouts.h"

namespace record_layouts {

const RecordLayout& vehicle() {
    // 38 fields whose widths add up to 3332. Fields sit in the order listed, so changing a field's
    // place or width moves the bytes of every field after it in stored records.
    static const RecordLayout kLayout{{"Tipo", 50},          {"Destinazione", 50},    {"Marca", 50},
                                      {"Modello", 50},       {"Targa", 12},           {"Anno", 20},
                                      {"Colore", 50},        {"Telaio", 10},          {"Pneumatici", 120},
                                      {"Stato", 50},         {"Chilometri", 50},      {"Lettura", 10},
                                      {"Alimentazione", 50}, {"Cilindrata", 50},      {"KW", 50},
                                      {"Ambiente", 50},      {"Posti", 50},           {"Portata", 50},
                                      {"Compagnia", 120},    {"TelAssicuratore", 50}, {"Polizza", 50},
                                      {"Incidenti", 250},    {"Proprietario", 50},    {"Autista", 50},
                                      {"TelAutista", 50},    {"Meccanico", 50},       {"TelMeccanico", 50},
                                      {"ScadRevisione", 10}, {"ScadTagliando", 10},   {"ScadAssicurazione", 10},
                                      {"ScadBollo", 10},     {"Note", 250},           {"File01", 250},
                                      {"File02", 250},       {"File03", 250},         {"Desc01", 250},
                                      {"Desc02", 250},       {"Desc03", 250}};
    return kLayout;
}

const RecordLayout& cost() {
    // 24 fields whose widths add up to 1603. The order is the stored order, as for the cards.
    static const RecordLayout kLayout{
        {"Giorno", 2},      {"Mese", 10},      {"Anno", 4},          {"Data", 10},          {"Luogo", 50},
        {"Veicolo", 50},    {"Marca", 50},     {"Modello", 50},      {"Colore", 50},        {"Alimentazione", 50},
        {"Targa", 30},      {"Causale", 50},   {"Descrizione", 250}, {"Modalita", 120},     {"Estremi", 120},
        {"Importo", 15},    {"Pagatore", 120}, {"RecPagatore", 50},  {"Beneficiario", 120}, {"RecBeneficiario", 50},
        {"Conducente", 50}, {"Recapito", 50},  {"Saldato", 2},       {"Note", 250}};
    return kLayout;
}

} // namespace record_layouts
