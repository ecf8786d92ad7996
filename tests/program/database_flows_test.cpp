#include "support/app_harness.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "storage/pg_storage.h"
#include "storage/record_layouts.h"
#include "vehicles/vehicle_record.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using F = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");

void setField(AppHarness& app, F::Field f, const QString& value) {
    app.control<QLineEdit>(kCard, F::controlName(f))->setText(value);
}
void clickTool(AppHarness& app, const QString& name) {
    AppHarness::click(app.control(kCard, name));
}
void fillCard(AppHarness& app, const QString& targa) {
    setField(app, F::Tipo, QStringLiteral("Furgone"));
    setField(app, F::Marca, QStringLiteral("Citroën"));
    setField(app, F::Modello, QStringLiteral("Jumper"));
    setField(app, F::Targa, targa);
}

} // namespace

// The screens on a fleet kept in PostgreSQL, as a user meets them.
class DatabaseFlowsTest : public QObject {
    Q_OBJECT

    QString m_url;
    std::shared_ptr<PgStorage> m_database;

    void onDatabase(AppHarness& app) { app.context().storage = m_database; }
    PgConnection& sql() { return m_database->connection(); }

private slots:
    void init() {
        VESTRANO_REQUIRE_POSTGRES();
        m_url = ThrowAwayPostgres::instance().freshDatabase();
        m_database = std::make_shared<PgStorage>(m_url);
    }

    void aCardIsSavedBrowsedAndChangedInTheDatabase() {
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        fillCard(app, QStringLiteral("AB123CD"));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(sql().exec("SELECT numero, targa, marca FROM veicoli").value(0, 2),
                 QStringLiteral("Citroën").toUtf8());

        app.dialogs().clear();
        setField(app, F::Colore, QStringLiteral("Bianco"));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")});
        QCOMPARE(sql().exec("SELECT colore, versione FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Bianco"));
        QCOMPARE(sql().exec("SELECT versione FROM veicoli WHERE numero = 1").number(0, 0), 2);

        // A card another copy added shows at the next browse.
        PgStorage(m_url).vehicles()->append(m_database->vehicles()->read(1));
        clickTool(app, QStringLiteral("cmdUltimo"));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QStringLiteral("2"));
    }

    // Another copy saved the card meanwhile: the question of the folder, and "No" keeps both.
    void aCardChangedByAnotherCopyAsksFirst() {
        m_database->vehicles()->append(record_layouts::vehicle().encode(
            {QStringLiteral("Auto"), {}, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("AA000AA")}));
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdPrimo"));
        sql().exec("UPDATE veicoli SET colore = 'Rosso', versione = versione + 1 WHERE numero = 1");
        setField(app, F::Colore, QStringLiteral("Blu"));
        app.dialogs().queue(false);
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Un'altra copia del programma ha modificato questa scheda dopo che è stata "
                                            "caricata.\r\n\r\nSovrascrivere le modifiche dell'altra copia?")});
        QCOMPARE(sql().exec("SELECT colore FROM veicoli WHERE numero = 1").value(0, 0), QByteArray("Rosso"));
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::Colore))->text(), QStringLiteral("Blu"));
    }

    // The server drops the connection: the user is told, the card keeps what was typed, and the
    // next save goes through on a new connection.
    void aLostConnectionIsToldAndNothingTypedIsLost() {
        AppHarness app;
        onDatabase(app);
        app.openArea(kCard);
        fillCard(app, QStringLiteral("ZZ999ZZ"));
        ThrowAwayPostgres::instance().dropConnections(m_url);
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        QVERIFY2(app.dialogs().texts().first().startsWith(QStringLiteral("Il collegamento con il database")),
                 qPrintable(app.dialogs().texts().first()));
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::Targa))->text(), QStringLiteral("ZZ999ZZ"));

        app.dialogs().clear();
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(sql().exec("SELECT targa FROM veicoli").value(0, 0), QByteArray("ZZ999ZZ"));
    }
};

VESTRANO_TEST(DatabaseFlowsTest)
#include "database_flows_test.moc"
