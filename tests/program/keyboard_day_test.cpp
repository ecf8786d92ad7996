#include "costs/cost_record.h"
#include "support/app_harness.h"
#include "support/test_registry.h"
#include "vehicles/vehicle_record.h"

#include <QApplication>
#include <QFile>

namespace {

// The window a desktop would give the keyboard to: the newest visible one (a dialog over
// its opener). Only window placement is done here; everything the user does is a key.
QWidget* keyboardOwner() {
    QWidget* newest = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty() && (!newest || w->isModal() || !newest->isModal()))
            newest = w;
    if (newest && QApplication::activeWindow() != newest)
        AppHarness::activate(newest);
    return QApplication::focusWidget();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = keyboardOwner();
    QVERIFY2(target, "no control has the keyboard");
    QTest::keyClick(target, k, modifiers);
}

void typed(const QString& text) {
    QWidget* target = keyboardOwner();
    QVERIFY2(target, "no control has the keyboard");
    QTest::keyClicks(target, text);
}

QString focusedName() {
    QWidget* w = keyboardOwner();
    return w ? w->objectName() : QString();
}

} // namespace

// A day's work with the keyboard alone: log in, a new card saved, a cost entry saved, a
// deadline list, the calendar export, and out.
class KeyboardDayTest : public QObject {
    Q_OBJECT
private slots:
    void aDaysWork_byKeysOnly() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();

        typed(QStringLiteral("bicchierelungo"));
        key(Qt::Key_Return);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});

        // The card: Return walks the fields, Ctrl+S saves, Esc leaves.
        QCOMPARE(focusedName(), QStringLiteral("btnApp01"));
        key(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txtTipo"));
        for (const char* value : {"Autovettura", "", "Fiat", "Panda", "gk 112 lm"}) {
            typed(QString::fromUtf8(value));
            key(Qt::Key_Return);
        }
        key(Qt::Key_S, Qt::ControlModifier);
        key(Qt::Key_Escape);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});

        // A cost entry of this year: the year is proposed, Return twice opens it.
        QCOMPARE(focusedName(), QStringLiteral("btnApp01"));
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txtAnnoConsumi"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmCosti")});
        QCOMPARE(focusedName(), QStringLiteral("txtVeicolo"));
        for (const char* value : {"Autovettura", "Fiat", "Panda", "", "", "GK 112 LM", "15", "3", "", "Bollo"}) {
            typed(QString::fromUtf8(value));
            key(Qt::Key_Return);
        }
        key(Qt::Key_S, Qt::ControlModifier);
        key(Qt::Key_Escape);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});

        // The inspection list, opened and closed, the maintenance falling due likewise; then the
        // calendar export, whose offer to open the file is declined.
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("btnRevisione"));
        key(Qt::Key_Return);
        QVERIFY(app.screen(QStringLiteral("frmScadRevisione")));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!app.screen(QStringLiteral("frmScadRevisione")));
        QCOMPARE(focusedName(), QStringLiteral("btnRevisione"));
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("btnManutenzioni"));
        key(Qt::Key_Return);
        QVERIFY(app.screen(QStringLiteral("frmManutenzioniInScadenza")));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!app.screen(QStringLiteral("frmManutenzioniInScadenza")));
        QCOMPARE(focusedName(), QStringLiteral("btnManutenzioni"));
        key(Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("btnEsportaCalendario"));
        app.dialogs().queue(false);
        key(Qt::Key_Return);
        QVERIFY(QFile::exists(app.path(QStringLiteral("Scadenze.ics"))));
        key(Qt::Key_Escape);

        // Out, by the exit picture.
        QCOMPARE(focusedName(), QStringLiteral("btnApp01"));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Left);
        QCOMPARE(focusedName(), QStringLiteral("imgEsci"));
        key(Qt::Key_Return);
        QCOMPARE(app.quitRequests(), 1);

        // Each save said so; the export asked whether to open its file.
        QStringList kinds;
        for (const Prompt& p : app.dialogs().prompts())
            kinds.append(p.kind);
        QCOMPARE(kinds, (QStringList{"information", "information", "question"}));
        QVERIFY(app.dialogs().unexpected().isEmpty());
        QCOMPARE(app.dialogs().pendingAnswers(), 0);
    }
};

VESTRANO_TEST(KeyboardDayTest)
#include "keyboard_day_test.moc"
