/*
 * Tests the vehicle attachments dialog and the attachment_files helpers through an AppHarness that
 * opens the vehicle card screen, drives its controls, answers queued file pickers and questions,
 * and records every prompt and shell launch. Each test builds a fresh harness with its own program
 * folder. The card's three file and description labels are loaded into the dialog's slots, edited
 * there, and then written back by Applica or dropped by Annulla. Picked files are copied into one
 * Documenti_Allegati folder shared by all cards, so tests check both the slot text and what the
 * folder holds. Answers must be queued before the click that raises the prompts, in the order the
 * prompts appear.
 */
#include "support/app_harness.h"
#include "support/file_size_limit.h"
#include "support/test_registry.h"

#include "vehicles/attachment_files.h"
#include "vehicles/attachments_dialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Controls are found by screen name plus control name, so these two names select the card screen
// and the attachments dialog.
const QString kCard = QStringLiteral("frmAutoparco");
const QString kAttach = QStringLiteral("frmAllegaCartella");
// Compared exactly, including the \r\n breaks, so any change to the dialog's wording or line
// endings must be repeated here.
const QString kOverwrite = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\nSi vuole "
    "sovrascrivere il file esistente?");

// The card shows attachment names and descriptions as labels, while the dialog edits them as line
// edits (slot).
QLabel* cardLabel(AppHarness& app, const QString& name) {
    return app.control<QLabel>(kCard, name);
}
QLineEdit* slot(AppHarness& app, const QString& name) {
    return app.control<QLineEdit>(kAttach, name);
}
// QVERIFY inside a void helper only returns from the helper, so the calling test keeps running
// after a failure here.
void openAttachments(AppHarness& app) {
    AppHarness::click(app.control(kCard, QStringLiteral("cmdFile")));
    QVERIFY(app.screen(kAttach));
}
// Joins a bare name onto the attachment folder, adding the separator itself.
QString attached(AppHarness& app, const QString& name) {
    return attachment_files::folderIn(app.dir()) + u'/' + name;
}
// A document outside the program folder, as the user would pick it.
QString document(AppHarness& app, const QString& name, const QByteArray& content) {
    // The picked file lives in a sibling folder "scelti" next to the program folder; the
    // concatenation below relies on app.dir() ending with a separator.
    QDir(app.dir()).mkpath(QStringLiteral("../scelti"));
    const QString path = app.dir() + QStringLiteral("../scelti/") + name;
    fixtures::writeFile(path, content);
    return path;
}

} // namespace

class AttachmentsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a name as stored on a card with the bare name expected: blanks are trimmed
    // and every folder part is dropped, whether it uses / or \, so no name reaches outside the
    // folder. A name with nothing left after that becomes empty.
    void bareName_keepsNamesInsideTheFolder_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("bare");
        QTest::newRow("plain") << "libretto.pdf"
                               << "libretto.pdf";
        QTest::newRow("blanks around") << "  libretto.pdf \t"
                                       << "libretto.pdf";
        QTest::newRow("parent folder") << "../segreto.txt"
                                       << "segreto.txt";
        QTest::newRow("deep climb") << "a/../../../etc/passwd"
                                    << "passwd";
        QTest::newRow("backslashes") << "..\\..\\dati.pro"
                                     << "dati.pro";
        QTest::newRow("absolute") << "/tmp/x.doc"
                                  << "x.doc";
        QTest::newRow("dots only") << ".."
                                   << "";
        QTest::newRow("folder only") << "cartella/"
                                     << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    // pathFor must agree with bareName: an empty bare name gives an empty path rather than the
    // folder itself, otherwise it gives folder plus bare name.
    void bareName_keepsNamesInsideTheFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, bare);
        QCOMPARE(attachment_files::bareName(stored), bare);
        const QString path = attachment_files::pathFor(QStringLiteral("/prog/"), stored);
        QCOMPARE(path, bare.isEmpty() ? QString() : QStringLiteral("/prog/Documenti_Allegati/") + bare);
    }

    // Names and descriptions are trimmed on the way in and on the way out. An open button is
    // enabled only where the file name is not blank, so slot 3, which has only a description,
    // keeps btnApri03 off.
    void slots_travelBothWaysTrimmed() {
        AppHarness app;
        app.openArea(kCard);
        cardLabel(app, QStringLiteral("lblFile01"))->setText(QStringLiteral("  libretto.pdf "));
        cardLabel(app, QStringLiteral("lblDesc01"))->setText(QStringLiteral(" Libretto di circolazione "));
        cardLabel(app, QStringLiteral("lblDesc03"))->setText(QStringLiteral("Solo descrizione"));
        openAttachments(app);
        QWidget* screen = app.screen(kAttach);
        // Title (with its leading space) and size are checked exactly.
        QCOMPARE(screen->windowTitle(), QStringLiteral(" Allega file"));
        QCOMPARE(screen->size(), QSize(634, 534));
        QCOMPARE(app.control<QLabel>(kAttach, QStringLiteral("lblMemory"))->text(), QStringLiteral("autoparco"));
        QCOMPARE(slot(app, QStringLiteral("txtFile01"))->text(), QStringLiteral("libretto.pdf"));
        QCOMPARE(slot(app, QStringLiteral("txtDesc01"))->text(), QStringLiteral("Libretto di circolazione"));
        QCOMPARE(slot(app, QStringLiteral("txtDesc03"))->text(), QStringLiteral("Solo descrizione"));
        QVERIFY(app.control(kAttach, QStringLiteral("btnApri01"))->isEnabled());
        QVERIFY(!app.control(kAttach, QStringLiteral("btnApri02"))->isEnabled());
        QVERIFY(!app.control(kAttach, QStringLiteral("btnApri03"))->isEnabled());

        // A description typed only in slot 2 comes back trimmed, while its file label stays empty.
        // Applying also closes the dialog.
        slot(app, QStringLiteral("txtDesc02"))->setText(QStringLiteral("  Polizza  "));
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApplica")));
        QVERIFY(!app.screen(kAttach));
        QCOMPARE(cardLabel(app, QStringLiteral("lblFile01"))->text(), QStringLiteral("libretto.pdf"));
        QCOMPARE(cardLabel(app, QStringLiteral("lblDesc01"))->text(), QStringLiteral("Libretto di circolazione"));
        QCOMPARE(cardLabel(app, QStringLiteral("lblDesc02"))->text(), QStringLiteral("Polizza"));
        QCOMPARE(cardLabel(app, QStringLiteral("lblFile02"))->text(), QString());
    }

    // imgCancella02 empties only the file field and disables its open button, and the description
    // survives the apply.
    void clearingSlot2ThenApplying_keepsItsDescription() {
        AppHarness app;
        app.openArea(kCard);
        cardLabel(app, QStringLiteral("lblFile02"))->setText(QStringLiteral("polizza.pdf"));
        cardLabel(app, QStringLiteral("lblDesc02"))->setText(QStringLiteral("Polizza"));
        openAttachments(app);
        AppHarness::click(app.control(kAttach, QStringLiteral("imgCancella02")));
        QCOMPARE(slot(app, QStringLiteral("txtFile02"))->text(), QString());
        QVERIFY(!app.control(kAttach, QStringLiteral("btnApri02"))->isEnabled());
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApplica")));
        QCOMPARE(cardLabel(app, QStringLiteral("lblFile02"))->text(), QString());
        QCOMPARE(cardLabel(app, QStringLiteral("lblDesc02"))->text(), QStringLiteral("Polizza"));
    }

    // Browse copies the file at the moment it is picked, not on apply. Annulla then discards the
    // slot change but leaves the copy in the folder.
    void browseThenCancel_copiesTheFileButLeavesTheCard() {
        AppHarness app;
        app.openArea(kCard);
        const QString source = document(app, QStringLiteral("fattura.pdf"), "PDF-1");
        openAttachments(app);
        // The queued path answers the next open-file prompt; prompts() keeps each shown prompt
        // with its kind and text.
        app.dialogs().queue(source);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia03")));
        const Prompt pick = app.dialogs().prompts().at(0);
        QCOMPARE(pick.kind, QStringLiteral("open"));
        QCOMPARE(pick.text, QStringLiteral("Selezionare il file da allegare:"));
        QCOMPARE(slot(app, QStringLiteral("txtFile03"))->text(), QStringLiteral("fattura.pdf"));
        QVERIFY(app.control(kAttach, QStringLiteral("btnApri03"))->isEnabled());
        QCOMPARE(fixtures::readFile(attached(app, QStringLiteral("fattura.pdf"))), QByteArray("PDF-1"));
        AppHarness::click(app.control(kAttach, QStringLiteral("btnAnnulla")));
        QVERIFY(!app.screen(kAttach));
        QCOMPARE(cardLabel(app, QStringLiteral("lblFile03"))->text(), QString());
        QVERIFY(QFile::exists(attached(app, QStringLiteral("fattura.pdf"))));
    }

    // A null QVariant answers the picker as cancelled. The slot keeps its old name, and the folder
    // is not created, since it is made only when a copy happens.
    void cancellingTheFileDialog_changesNothing() {
        AppHarness app;
        app.openArea(kCard);
        cardLabel(app, QStringLiteral("lblFile01"))->setText(QStringLiteral("libretto.pdf"));
        openAttachments(app);
        app.dialogs().queue(QVariant());
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia01")));
        QCOMPARE(slot(app, QStringLiteral("txtFile01"))->text(), QStringLiteral("libretto.pdf"));
        QVERIFY(!QFileInfo::exists(attachment_files::folderIn(app.dir())));
    }

    // Each row gives the answer to the overwrite question and the bytes expected afterwards: yes
    // leaves the new file's bytes, no keeps the old ones.
    void sameNameInTheFolder_asksBeforeOverwriting_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("yes replaces") << true << QByteArray("nuovo");
        QTest::newRow("no keeps") << false << QByteArray("vecchio");
    }
    void sameNameInTheFolder_asksBeforeOverwriting() {
        QFETCH(bool, answer);
        QFETCH(QByteArray, content);
        AppHarness app;
        app.openArea(kCard);
        // The folder already holds libretto.pdf before the pick, so picking a file of the same
        // name raises the question.
        QDir(app.dir()).mkpath(QStringLiteral("Documenti_Allegati"));
        fixtures::writeFile(attached(app, QStringLiteral("libretto.pdf")), "vecchio");
        const QString source = document(app, QStringLiteral("libretto.pdf"), "nuovo");
        openAttachments(app);
        app.dialogs().queue(source);
        app.dialogs().queue(answer);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia02")));
        // Two prompts in order: the file picker, then the question with No as the default button.
        QCOMPARE(app.dialogs().prompts().size(), 2);
        QCOMPARE(app.dialogs().prompts().at(1).kind, QStringLiteral("question"));
        QCOMPARE(app.dialogs().prompts().at(1).text, kOverwrite);
        QVERIFY(app.dialogs().prompts().at(1).defaultNo);
        QCOMPARE(fixtures::readFile(attached(app, QStringLiteral("libretto.pdf"))), content);
        // The slot takes the name whichever answer was given.
        QCOMPARE(slot(app, QStringLiteral("txtFile02"))->text(), QStringLiteral("libretto.pdf"));
    }

    // Opening passes the stored name through bareName and hands the shell the full path wrapped in
    // double quotes. "../../segreto.txt" resolves inside the folder, and ".." has an empty bare
    // name, so only two targets are recorded.
    void open_handsTheQuotedPathToTheShell() {
        AppHarness app;
        app.openArea(kCard);
        cardLabel(app, QStringLiteral("lblFile01"))->setText(QStringLiteral("libretto.pdf"));
        cardLabel(app, QStringLiteral("lblFile02"))->setText(QStringLiteral("../../segreto.txt"));
        cardLabel(app, QStringLiteral("lblFile03"))->setText(QStringLiteral(".."));
        openAttachments(app);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApri01")));
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApri02")));
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApri03"))); // nothing to open
        QCOMPARE(app.shell().targets, (QStringList{u'"' + attached(app, QStringLiteral("libretto.pdf")) + u'"',
                                                   u'"' + attached(app, QStringLiteral("segreto.txt")) + u'"'}));
    }

    // Two ways for the copy to fail: a plain file sitting where the folder should be stops the
    // folder from being made, and a size limit makes the write fail partway.
    void copyThatFails_isToldAndChangesNothing_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a file where the folder should be") << false;
        QTest::newRow("disk full over a shared document") << true;
    }
    void copyThatFails_isToldAndChangesNothing() {
        QFETCH(bool, diskFull);
        AppHarness app;
        app.openArea(kCard);
        const QByteArray blocker("un file al posto della cartella");
        if (diskFull) {
            QDir(app.dir()).mkpath(QStringLiteral("Documenti_Allegati"));
            // The existing file with this name belongs to another card. Even with overwrite
            // answered yes, the failed copy must leave it whole, and no leftover file may remain
            // beside it (checked below).
            fixtures::writeFile(attached(app, QStringLiteral("libretto.pdf")), "documento di un'altra scheda");
        } else {
            fixtures::writeFile(app.path(QStringLiteral("Documenti_Allegati")), blocker);
        }
        // 20000 bytes, well over the 4000-byte limit set below.
        const QString source = document(app, QStringLiteral("libretto.pdf"), QByteArray(20000, 'n'));
        cardLabel(app, QStringLiteral("lblFile01"))->setText(QStringLiteral("polizza.pdf"));
        openAttachments(app);
        app.dialogs().queue(source);
        if (diskFull)
            app.dialogs().queue(true); // overwrite
        {
            // The limit lives only inside this block, so it is lifted before the test reads files
            // back. RLIM_INFINITY in the other row means no limit.
            const FileSizeLimit limit(diskFull ? 4000 : RLIM_INFINITY);
            AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia01")));
        }
        // The last prompt is the error; the earlier ones are the picker and, in the disk-full row,
        // the question.
        const Prompt told = app.dialogs().prompts().last();
        QCOMPARE(told.kind, QStringLiteral("error"));
        // The system's reason in Italian, not Qt's English.
        const QString reason = diskFull
                                   ? QStringLiteral("spazio su disco esaurito: il file supera la dimensione consentita")
                                   : QStringLiteral("impossibile creare la cartella ") +
                                         attachment_files::folderIn(app.dir());
        QCOMPARE(
            told.text,
            QStringLiteral("Impossibile copiare il file \"libretto.pdf\" nella cartella dei documenti allegati:\n") +
                reason);
        // On failure the slot keeps its previous name.
        QCOMPARE(slot(app, QStringLiteral("txtFile01"))->text(), QStringLiteral("polizza.pdf"));
        if (diskFull) {
            QCOMPARE(fixtures::readFile(attached(app, QStringLiteral("libretto.pdf"))),
                     QByteArray("documento di un'altra scheda"));
            QCOMPARE(QDir(attachment_files::folderIn(app.dir())).entryList(QDir::Files),
                     QStringList{QStringLiteral("libretto.pdf")});
        } else {
            // The file blocking the folder is left untouched.
            QCOMPARE(fixtures::readFile(app.path(QStringLiteral("Documenti_Allegati"))), blocker);
        }
    }

    // Derived names: if no character fits Windows-1252, the stem falls back to "allegato"; a
    // single misfit character or a backslash becomes '_'. A stem is shortened so the whole name is
    // at most 250 characters: 247 a's plus ".pdf" is 251, so it is stored as 246 a's plus ".pdf".
    // The last row has 241 a's plus "è€ 10.pdf" (9 characters), which is exactly 250, and è and €
    // are in Windows-1252, so it is kept.
    void nameTheCardCannotHold_isStoredUnderADerivedName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        const QString cyrillic = QStringLiteral("Документ.pdf");
        const QString numero = QStringLiteral("Fattura №5.pdf");
        const QString backslash = QStringLiteral("verbale\\incidente.pdf");
        const QString long251 = QString(247, u'a') + QStringLiteral(".pdf");
        const QString fits250 = QString(241, u'a') + QStringLiteral("è€ 10.pdf");
        QTest::newRow("nothing the code page holds") << cyrillic << "allegato.pdf";
        QTest::newRow("one character outside Windows-1252") << numero << "Fattura _5.pdf";
        QTest::newRow("a backslash, read back as a folder") << backslash << "verbale_incidente.pdf";
        QTest::newRow("251 characters") << long251 << QString(246, u'a') + QStringLiteral(".pdf");
        QTest::newRow("250 characters with accents and euro fit") << fits250 << fits250;
    }
    // The stored name must pass nameFit, be the only file in the folder and hold the picked bytes.
    // A second message appears only when the name had to change.
    void nameTheCardCannotHold_isStoredUnderADerivedName() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        AppHarness app;
        app.openArea(kCard);
        const QString source = document(app, name, "contenuto");
        openAttachments(app);
        app.dialogs().queue(source);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia02")));
        QCOMPARE(slot(app, QStringLiteral("txtFile02"))->text(), stored);
        QCOMPARE(attachment_files::nameFit(stored), attachment_files::NameFit::Fits);
        QCOMPARE(QDir(attachment_files::folderIn(app.dir())).entryList(QDir::Files), QStringList{stored});
        QCOMPARE(fixtures::readFile(attached(app, stored)), QByteArray("contenuto"));
        QStringList told{QStringLiteral("Selezionare il file da allegare:")};
        // The two-argument arg fills %1 and %2 in one pass, so a file name containing "%2" is not
        // substituted again.
        if (stored != name)
            told.append(QStringLiteral("Il nome del file \"%1\" non può essere registrato nella scheda del veicolo: "
                                       "il file è stato allegato con il nome \"%2\".")
                            .arg(name, stored));
        QCOMPARE(app.dialogs().texts(), told);
    }

    // All cards' documents share one folder: another card's document is never replaced by a
    // different file of the same name, and the same file is not stored twice.
    void nameAnotherCardUses_neverReplacesItsDocument_data() {
        // Bytes of the newly picked libretto.pdf.
        QTest::addColumn<QByteArray>("content");
        // What "Libretto (2).pdf", named by another card in another case, holds; empty: no such file.
        QTest::addColumn<QString>("secondNamed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("told");
        // The folder holds libretto.pdf from card 1. Different bytes go to "libretto (2).pdf", and
        // the user is told. Identical bytes reuse the existing name, with no copy and no message.
        // If card 2 names "libretto (2).PDF" and "Libretto (2).pdf" exists with other bytes, that
        // number counts as taken regardless of case, so the next free name is "(3)". If that
        // numbered file holds the same bytes, it is reused under its on-disk spelling, and the
        // user is still told because the name differs from the one picked.
        QTest::newRow("a different file goes apart") << QByteArray("nuovo") << ""
                                                     << "libretto (2).pdf" << true;
        QTest::newRow("the same bytes are reused") << QByteArray("della scheda 1") << ""
                                                   << "libretto.pdf" << false;
        QTest::newRow("the next free name") << QByteArray("nuovo") << "della scheda 2"
                                            << "libretto (3).pdf" << true;
        QTest::newRow("the same bytes under a numbered name") << QByteArray("nuovo") << "nuovo"
                                                              << "Libretto (2).pdf" << true;
    }
    void nameAnotherCardUses_neverReplacesItsDocument() {
        QFETCH(QByteArray, content);
        QFETCH(QString, secondNamed);
        QFETCH(QString, stored);
        QFETCH(bool, told);
        AppHarness app;
        // Saved cards are written before the card screen opens, so the dialog can see which names
        // other cards use.
        TSchedaVeicolo first = fixtures::vehicle(QStringLiteral("1"));
        first[TSchedaVeicolo::File01] = QStringLiteral("libretto.pdf");
        TSchedaVeicolo second = fixtures::vehicle(QStringLiteral("2"));
        second[TSchedaVeicolo::File03] = secondNamed.isEmpty() ? QString() : QStringLiteral("libretto (2).PDF");
        fixtures::writeVehicles(app.dir(), {first, second});
        QDir(app.dir()).mkpath(QStringLiteral("Documenti_Allegati"));
        fixtures::writeFile(attached(app, QStringLiteral("libretto.pdf")), "della scheda 1");
        if (!secondNamed.isEmpty())
            fixtures::writeFile(attached(app, QStringLiteral("Libretto (2).pdf")), secondNamed.toUtf8());
        const QStringList before = QDir(attachment_files::folderIn(app.dir())).entryList(QDir::Files);
        // A new card, not either saved one.
        app.openArea(kCard); // a new card
        const QString source = document(app, QStringLiteral("libretto.pdf"), content);
        openAttachments(app);
        app.dialogs().queue(source);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia01")));

        QCOMPARE(slot(app, QStringLiteral("txtFile01"))->text(), stored);
        // Card 1's document is never changed, whatever the row.
        QCOMPARE(fixtures::readFile(attached(app, QStringLiteral("libretto.pdf"))), QByteArray("della scheda 1"));
        QCOMPARE(fixtures::readFile(attached(app, stored)), content);
        // The folder must hold exactly what it held before, plus the stored name if it is new, so
        // any extra copy fails the test. Both lists are sorted case-sensitively.
        QStringList expected = before;
        if (!expected.contains(stored))
            expected.append(stored);
        expected.sort();
        QCOMPARE(QDir(attachment_files::folderIn(app.dir())).entryList(QDir::Files, QDir::Name), expected);
        QStringList texts{QStringLiteral("Selezionare il file da allegare:")};
        if (told)
            texts.append(QStringLiteral("Nella cartella dei documenti allegati c'è già un file \"libretto.pdf\", "
                                        "diverso, allegato a un'altra scheda: questo file è stato allegato con il "
                                        "nome \"%1\".")
                             .arg(stored));
        QCOMPARE(app.dialogs().texts(), texts);
    }

    // The document only this card names may be replaced, after the question.
    void nameOnlyThisCardUses_asksBeforeReplacing() {
        // Only card 1 names libretto.pdf, and cmdPrimo moves the card screen to that saved card,
        // so the dialog asks the plain overwrite question instead of choosing a new name.
        AppHarness app;
        TSchedaVeicolo card = fixtures::vehicle(QStringLiteral("1"));
        card[TSchedaVeicolo::File01] = QStringLiteral("libretto.pdf");
        fixtures::writeVehicles(app.dir(), {card});
        QDir(app.dir()).mkpath(QStringLiteral("Documenti_Allegati"));
        fixtures::writeFile(attached(app, QStringLiteral("libretto.pdf")), "vecchio");
        app.openArea(kCard);
        AppHarness::click(app.control(kCard, QStringLiteral("cmdPrimo")));
        const QString source = document(app, QStringLiteral("libretto.pdf"), "nuovo");
        openAttachments(app);
        // Prompts recorded while reaching this point are dropped, so texts() below holds only this
        // click's. Answers are queued after clearing.
        app.dialogs().clear();
        app.dialogs().queue(source);
        app.dialogs().queue(true);
        AppHarness::click(app.control(kAttach, QStringLiteral("btnSfoglia01")));
        QCOMPARE(app.dialogs().texts(), (QStringList{QStringLiteral("Selezionare il file da allegare:"), kOverwrite}));
        QVERIFY(app.dialogs().prompts().at(1).defaultNo);
        QCOMPARE(fixtures::readFile(attached(app, QStringLiteral("libretto.pdf"))), QByteArray("nuovo"));
        QCOMPARE(slot(app, QStringLiteral("txtFile01"))->text(), QStringLiteral("libretto.pdf"));
    }

    // Opened by a screen that takes no slots back: "Applica e chiudi" leaves everything.
    void applyWithoutATaker_doesNothing() {
        AppHarness app;
        app.openArea(kCard);
        (new AttachmentsDialog(app.context(), app.screen(kCard), QStringLiteral("costi"), {}, {}))->present();
        slot(app, QStringLiteral("txtDesc01"))->setText(QStringLiteral("x"));
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApplica")));
        QVERIFY(app.screen(kAttach));
        QCOMPARE(cardLabel(app, QStringLiteral("lblDesc01"))->text(), QString());
    }

    // cmdSalva writes the card. readVehicles reads the saved records back, and the first must
    // carry the description applied from slot 3.
    void savedCard_storesTheAppliedSlots() {
        AppHarness app;
        app.openArea(kCard);
        for (const char* f : {"txtTipo", "txtMarca", "txtModello", "txtTarga"})
            app.control<QLineEdit>(kCard, QString::fromLatin1(f))->setText(QStringLiteral("x"));
        openAttachments(app);
        slot(app, QStringLiteral("txtDesc03"))->setText(QStringLiteral("Revisione 2026"));
        AppHarness::click(app.control(kAttach, QStringLiteral("btnApplica")));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdSalva")));
        QCOMPARE(fixtures::readVehicles(app.dir()).at(0)[TSchedaVeicolo::Desc03], QStringLiteral("Revisione 2026"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output included below must follow its
// definition.
VESTRANO_TEST(AttachmentsTest)
#include "attachments_test.moc"
