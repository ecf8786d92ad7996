/*
 * Checks how the vehicle card screen loads, saves and duplicates records in the vehicles file, and
 * the fixed byte layout of TSchedaVeicolo records that it relies on. Tests seed the data folder
 * with fixtures::writeVehicles or raw encoded bytes and act through the card's tool buttons. They
 * then read the file back with fixtures::readVehicles, along with field text, lblPosizione, focus
 * and the messages the harness records. The small helpers at the top wrap lookups by object name
 * on the card screen. Two tests reach the failure paths of saving: one holds the file with an
 * OtherCopyLock and scripts the answer to the retry question, the other moves the data folder away
 * during a save.
 */
#include "support/app_harness.h"
#include "support/other_copy_lock.h"
#include "support/test_registry.h"

#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>

namespace {

using F = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");

// lblPosizione holds the card's 1-based place in the file and is empty for a card not yet saved.
// The save and duplicate tests read it as "2", "11" or empty.
QString position(AppHarness& app) {
    return app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text();
}
QString fieldText(AppHarness& app, F::Field f) {
    return app.control<QLineEdit>(kCard, F::controlName(f))->text();
}
void setField(AppHarness& app, F::Field f, const QString& value) {
    app.control<QLineEdit>(kCard, F::controlName(f))->setText(value);
}
void clickTool(AppHarness& app, const QString& name) {
    AppHarness::click(app.control(kCard, name));
}

} // namespace

class VehicleCardTest : public QObject {
    Q_OBJECT
private slots:
    // These numbers pin each record's byte layout. Changing any field's size moves every later
    // offset and fails here.
    void recordLayout_matchesTheFile() {
        const RecordLayout& layout = F::layout();
        QCOMPARE(layout.recordSize(), 3370);
        QCOMPARE(layout.fieldCount(), 38);
        QCOMPARE(layout.field(F::Targa).offset, 204);
        QCOMPARE(layout.field(F::Lettura).offset, 523);
        QCOMPARE(layout.field(F::Incidenti).offset, 1063);
        QCOMPARE(layout.field(F::ScadBollo).offset, 1602);
        QCOMPARE(layout.field(F::Note).offset, 1613);
        QCOMPARE(layout.field(F::Desc03).offset, 3119);
        // KW is shown in a text box, while attachment fields such as File02 are shown in labels.
        QCOMPARE(F::controlName(F::KW), QStringLiteral("txtKW"));
        QCOMPARE(F::controlName(F::File02), QStringLiteral("lblFile02"));
    }

    void fill_setsAttachmentsAndTrims() {
        AppHarness app;
        F card = fixtures::vehicle(QStringLiteral("1"));
        card[F::File02] = QStringLiteral("libretto.pdf");
        card[F::Desc02] = QStringLiteral("Libretto");
        // encode gives the record's raw bytes, which are patched and then written as the whole
        // vehicles file.
        QByteArray bytes = card.encode();
        bytes[204] = 5; // a stored plate with a trailing blank
        std::memcpy(bytes.data() + 205, "AB12 ", 5);
        fixtures::writeFile(FileStorage::vehiclesPath(app.dir()), bytes);
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdPrimo"));
        // The trailing blank stored after AB12 is trimmed when the card is filled.
        QCOMPARE(fieldText(app, F::Targa), QStringLiteral("AB12"));
        // The attachment name and its description reach their labels.
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblFile02"))->text(), QStringLiteral("libretto.pdf"));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblDesc02"))->text(), QStringLiteral("Libretto"));
    }

    void save_requiredFieldsInOrder_data() {
        QTest::addColumn<QStringList>("filled"); // of Tipo, Marca, Modello, Targa
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        // Tipo, Marca, Modello and Targa are checked in that order, and only the first missing one
        // is reported and focused. With Tipo and Targa filled, Marca is named even though Modello
        // is missing too.
        QTest::newRow("nothing") << QStringList{} << "il tipo di veicolo"
                                 << "txtTipo";
        QTest::newRow("make and model missing") << QStringList{"Tipo", "Targa"} << "la marca del veicolo"
                                                << "txtMarca";
        QTest::newRow("model missing") << QStringList{"Tipo", "Marca", "Targa"} << "il modello del veicolo"
                                       << "txtModello";
        QTest::newRow("plate blank") << QStringList{"Tipo", "Marca", "Modello"} << "la targa del veicolo"
                                     << "txtTarga";
    }
    void save_requiredFieldsInOrder() {
        QFETCH(QStringList, filled);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        AppHarness app;
        app.openArea(kCard);
        // Unfilled fields get three spaces rather than nothing, so a value made only of blanks
        // must count as missing.
        for (const QString& name :
             {QStringLiteral("Tipo"), QStringLiteral("Marca"), QStringLiteral("Modello"), QStringLiteral("Targa")})
            app.control<QLineEdit>(kCard, QStringLiteral("txt") + name)
                ->setText(filled.contains(name) ? QStringLiteral("x") : QStringLiteral("   "));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + warning + u'.'});
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("warning"));
        QCOMPARE(AppHarness::focused()->objectName(), focus);
        // A refused save must not create the vehicles file.
        QVERIFY(!QFile::exists(FileStorage::vehiclesPath(app.dir())));
    }

    void save_appendsThenUpdatesInPlace() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("1"))});
        app.openArea(kCard);
        // The spaces around the Tipo value are stripped on save, so it is stored as "Furgone".
        setField(app, F::Tipo, QStringLiteral("  Furgone "));
        setField(app, F::Marca, QStringLiteral("Fiat"));
        setField(app, F::Modello, QStringLiteral("Ducato"));
        setField(app, F::Targa, QStringLiteral("AB123CD"));
        setField(app, F::Telaio, QStringLiteral("ZFA12345678901234")); // 17 characters, 10 kept on the card
        // The label's text is saved into Desc01, so saving reads labels as well as edits.
        app.control<QLabel>(kCard, QStringLiteral("lblDesc01"))->setText(QStringLiteral("Contratto"));
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("information"));
        // The new card is appended after the stored one, so its position becomes 2.
        QCOMPARE(position(app), QStringLiteral("2"));
        QList<F> stored = fixtures::readVehicles(app.dir());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1][F::Tipo], QStringLiteral("Furgone"));
        QCOMPARE(stored[1][F::Telaio], QStringLiteral("ZFA1234567"));
        QCOMPARE(stored[1][F::Desc01], QStringLiteral("Contratto"));

        // Recorded messages are cleared so that the second save's message is checked alone.
        app.dialogs().clear();
        setField(app, F::Colore, QStringLiteral("Bianco"));
        // The card now has a position, so saving again updates it in place: there are still two
        // records and the first is untouched.
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")});
        stored = fixtures::readVehicles(app.dir());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1][F::Colore], QStringLiteral("Bianco"));
        QCOMPARE(stored[0][F::Tipo], QStringLiteral("Auto 1"));

        clickTool(app, QStringLiteral("cmdPrimo"));
        clickTool(app, QStringLiteral("cmdUltimo"));
        QCOMPARE(fieldText(app, F::Telaio), QStringLiteral("ZFA12345678901234")); // the whole, kept beside the card
    }

    // Another copy writing for longer than a save waits: the user is asked, and what was typed
    // stays on the card whether the save is tried again or not.
    void save_whileAnotherCopyWrites_asksToRetry_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("tried again once the other copy is done") << true;
        QTest::newRow("not tried again") << false;
    }
    void save_whileAnotherCopyWrites_asksToRetry() {
        QFETCH(bool, retry);
        const ShortLockWait shortWait;
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("1"))});
        app.openArea(kCard);
        for (F::Field f : {F::Tipo, F::Marca, F::Modello, F::Targa})
            setField(app, f, QStringLiteral("x"));
        // OtherCopyLock holds the vehicles file for as long as the save waits, so the save cannot
        // go ahead.
        OtherCopyLock other(FileStorage::vehiclesPath(app.dir()));
        // When the question appears, the other lock is released, so a retry finds the file free.
        app.dialogs().onPrompt = [&](const Prompt& p) {
            if (p.kind == QStringLiteral("question"))
                other.release();
        };
        // queue sets the answer given to that question: retry or not.
        app.dialogs().queue(retry);
        clickTool(app, QStringLiteral("cmdSalva"));

        const QString asked = QStringLiteral("Un'altra copia del programma sta scrivendo nell'archivio e i dati non "
                                             "sono ancora stati salvati.\r\n\r\nRiprovare?");
        QStringList told{asked};
        if (retry)
            told.append(QStringLiteral("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(app.dialogs().texts(), told);
        QCOMPARE(fixtures::readVehicles(app.dir()).size(), retry ? 2 : 1);
        // Only a completed save gives the card a position. Otherwise it stays a new card with its
        // typed values.
        QCOMPARE(position(app), retry ? QStringLiteral("2") : QString());
        QCOMPARE(fieldText(app, F::Modello), QStringLiteral("x"));
        QVERIFY(!QGuiApplication::overrideCursor()); // the waiting pointer is gone
    }

    // A shared folder that went away (the network dropped) is told as such, not as missing
    // permissions, and the card keeps what was typed for when it is back.
    void save_afterTheDataFolderWentAway_saysSoAndKeepsTheCard() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("1"))});
        app.openArea(kCard);
        for (F::Field f : {F::Tipo, F::Marca, F::Modello, F::Targa})
            setField(app, f, QStringLiteral("x"));
        // cleanPath drops a trailing slash, so appending "-away" names a sibling folder rather
        // than a path inside this one. The message is expected to contain this cleaned path.
        const QString folder = QDir::cleanPath(app.dir());
        const QString away = folder + QStringLiteral("-away");
        QVERIFY(QDir().rename(folder, away));
        // The save runs while the folder is missing. Renaming it back before the checks lets the
        // second save below succeed.
        clickTool(app, QStringLiteral("cmdSalva"));
        QVERIFY(QDir().rename(away, folder));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Attenzione: la cartella dei dati %1 non è più raggiungibile.\n\r\n\rSe si "
                                            "trova in rete o su un disco esterno, accertarsi che sia collegata e "
                                            "riprovare.")
                                 .arg(folder)});
        QCOMPARE(fieldText(app, F::Modello), QStringLiteral("x"));

        app.dialogs().clear();
        // Once the folder is back, the same typed card saves as new, giving two records.
        clickTool(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(fixtures::readVehicles(app.dir()).size(), 2);
    }

    void duplicate_savesANewCardWithoutAttachments() {
        AppHarness app;
        QList<F> cards;
        for (int i = 1; i <= 10; ++i)
            cards.append(fixtures::vehicle(QString::number(i)));
        // Only the fourth card, at index 3, carries an attachment.
        cards[3][F::File01] = QStringLiteral("a.pdf");
        fixtures::writeVehicles(app.dir(), cards);
        app.openArea(kCard);
        // The screen opens on a new unsaved card, so duplicating is refused with a warning.
        clickTool(app, QStringLiteral("cmdDuplica"));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                                            "questa è stata inserita in archivio.")});
        app.dialogs().clear();
        clickTool(app, QStringLiteral("cmdPrimo"));
        // cmdPrimo and three cmdAvanti land on the fourth card, whose attachment label shows
        // a.pdf.
        for (int i = 0; i < 3; ++i)
            clickTool(app, QStringLiteral("cmdAvanti"));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblFile01"))->text(), QStringLiteral("a.pdf"));
        clickTool(app, QStringLiteral("cmdDuplica"));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                       "Al termine premere Salva per inserire la scheda in archivio.")});
        // The duplicate is a new card: it has no position, its attachment labels are cleared and
        // focus is on Tipo.
        QCOMPARE(position(app), QString());
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblFile01"))->text(), QString());
        QCOMPARE(AppHarness::focused()->objectName(), QStringLiteral("txtTipo"));
        clickTool(app, QStringLiteral("cmdSalva"));
        // Saving appends it as the 11th record with the fourth card's Tipo and no attachment,
        // while the original keeps its attachment.
        QCOMPARE(position(app), QStringLiteral("11"));
        const QList<F> stored = fixtures::readVehicles(app.dir());
        QCOMPARE(stored.size(), 11);
        QCOMPARE(stored[10][F::Tipo], QStringLiteral("Auto 4"));
        QCOMPARE(stored[10][F::File01], QString());
        QCOMPARE(stored[3][F::File01], QStringLiteral("a.pdf"));
    }

    void comingBack_showsAnEmptyNewCard() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("1"))});
        app.openArea(kCard);
        clickTool(app, QStringLiteral("cmdPrimo"));
        // Leaving through cmdEsci shows only frmAvvio. Reopening the card through btnApp01 must
        // give an empty new card, not the one left loaded, and must raise no prompt.
        clickTool(app, QStringLiteral("cmdEsci"));
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
        AppHarness::click(app.control(QStringLiteral("frmAvvio"), QStringLiteral("btnApp01")));
        QCOMPARE(position(app), QString());
        QCOMPARE(fieldText(app, F::Tipo), QString());
        QCOMPARE(app.dialogs().prompts().size(), 0);
    }

    void hints_followTheMouse() {
        AppHarness app;
        app.openArea(kCard);
        auto* info = app.control<QLabel>(kCard, QStringLiteral("panInfo"));
        // Hovering a tool writes its hint into panInfo, and hovering a point on the panel itself
        // clears it.
        AppHarness::hover(app.control(kCard, QStringLiteral("cmdSalva")));
        QCOMPARE(info->text(), QStringLiteral("Salva la scheda in archivio."));
        AppHarness::hover(app.control(kCard, QStringLiteral("panel")), QPoint(5, 640));
        QCOMPARE(info->text(), QString());
    }
};

VESTRANO_TEST(VehicleCardTest)
#include "vehicle_card_test.moc"
