/*
 * Checks that every widget a keyboard user can reach with Tab on nine screens has a non-blank
 * accessible name, and that the password field reports itself as a password edit to assistive
 * tools. Each data row names one screen. The screen is opened the way it must be reached, then
 * sized and activated, and the unnamed stops are listed in the failure message. Every case builds
 * its own AppHarness, so no state carries over between rows.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// What a screen reader can reach with Tab on `screen` and finds without a name.
QStringList unnamedStops(QWidget* screen) {
    QStringList unnamed;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // A widget is a stop only if it is shown, enabled, has no focus proxy (the proxy takes the
        // focus instead), accepts Tab focus and has some area on screen. The visibleRegion test
        // drops widgets that are clipped or scrolled fully out of sight.
        if (!w->isVisible() || !w->isEnabled() || w->focusProxy() || (w->focusPolicy() & Qt::TabFocus) == 0 ||
            w->visibleRegion().isEmpty())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A name of blanks only counts as missing. Each entry reads "objectName (ClassName)", so
        // the widget can be found from the failure message.
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(
                QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className())));
    }
    return unnamed;
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    void everyStopIsNamed_data() {
        QTest::addColumn<QString>("screen");
        for (const char* s : {"frmPassword", "frmAvvio", "frmAutoparco", "frmMenuScadenze", "frmMenuCosti", "frmCosti",
                              "frmMenuRiepSpese", "frmStatCosti", "frmCambiaPassword"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void everyStopIsNamed() {
        QFETCH(QString, screen);
        AppHarness app;
        // frmPassword is reached by starting the application. frmCosti needs a year chosen first.
        // The other screens open by their area name.
        if (screen == QLatin1String("frmPassword")) {
            app.start();
        } else if (screen == QLatin1String("frmCosti")) {
            QVERIFY(app.openCostYear(QStringLiteral("2014")));
        } else {
            app.openArea(screen);
        }
        QWidget* window = app.screen(screen);
        window->setWindowState(Qt::WindowNoState);
        // Un-maximized first, then sized to at least 1366x768 and kept within the screen's minimum
        // and maximum. For example, a minimum of 800x600 gives 1366x768, and a maximum width of
        // 1000 caps the width at 1000. The size matters because the visible-region test depends on
        // what fits.
        window->resize(window->minimumSize().expandedTo(QSize(1366, 768)).boundedTo(window->maximumSize()));
        AppHarness::activate(window);
        const QStringList unnamed = unnamedStops(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void passwordField_isAPasswordToScreenReaders() {
        AppHarness app;
        app.start();
        auto* field = app.control<QLineEdit>(QStringLiteral("frmPassword"), QStringLiteral("txtPassword"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        QVERIFY(a);
        // The passwordEdit state is what tells a screen reader not to speak the typed characters.
        // The field still needs a name of its own.
        QVERIFY(a->state().passwordEdit);
        QVERIFY(!a->text(QAccessible::Name).isEmpty());
    }
};

VESTRANO_TEST(AccessibleNamesTest)
#include "accessible_names_test.moc"
