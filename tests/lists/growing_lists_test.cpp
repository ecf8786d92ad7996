/*
 * Opens list dialogs through AppHarness and resizes them. The checks: the list takes the extra
 * room, buttons keep their offset from the corner they sit by, and no visible texts overlap. Going
 * back to the first size must restore every geometry. placeIn maps a widget's rectangle into
 * window coordinates. overlappingTexts looks for text widgets that cover each other. leftEdges and
 * brokenAlignment detect captions that no longer line up over their fields after a resize. The
 * summary case writes one cost with the fixtures first, so its list has exactly one row.
 */
#include "lists/result_list.h"
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/test_registry.h"
#include "ui/screen_sizes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

namespace {

QRect placeIn(QWidget* window, const QWidget* w) {
    return QRect(w->mapTo(window, QPoint()), w->size());
}

// Two visible texts (labels, buttons, fields) that cover each other, named; empty when none do.
QString overlappingTexts(QWidget* window) {
    QList<QWidget*> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Labels count only with text, while buttons and line edits always count; hidden widgets
        // are skipped.
        const auto* label = qobject_cast<QLabel*>(w);
        if (w->isVisibleTo(window) &&
            ((label && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)))
            texts.append(w);
    }
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            if (!texts[i]->isAncestorOf(texts[j]) && !texts[j]->isAncestorOf(texts[i]) &&
                placeIn(window, texts[i]).intersects(placeIn(window, texts[j])))
                return texts[i]->objectName() + QStringLiteral(" / ") + texts[j]->objectName();
    return {};
}

// The left edges of the visible controls, by control.
QMap<QWidget*, int> leftEdges(QWidget* window) {
    QMap<QWidget*, int> edges;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window))
            edges.insert(w, w->mapTo(window, QPoint()).x());
    return edges;
}

// Two controls whose left edges lined up at `before` (a caption over its field) and no longer do.
QString brokenAlignment(QWidget* window, const QMap<QWidget*, int>& before) {
    // Only pairs whose edges matched before are compared. A control not visible now reads as edge
    // 0 through the map's default.
    const QMap<QWidget*, int> now = leftEdges(window);
    for (auto a = before.begin(); a != before.end(); ++a)
        for (auto b = std::next(a); b != before.end(); ++b)
            if (a.value() == b.value() && now.value(a.key()) != now.value(b.key()))
                return a.key()->objectName() + QStringLiteral(" / ") + b.key()->objectName();
    return {};
}

} // namespace

// The list windows may be enlarged or maximised: the list takes the room, the rest keeps its place
// relative to it, and at the first size nothing moves.
class GrowingListsTest : public QObject {
    Q_OBJECT
private slots:
    void listFollowsTheWindow_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("deadlines") << "frmMenuScadenze"
                                   << "btnRevisione"
                                   << "frmScadRevisione";
        QTest::newRow("unpaid") << "frmCosti"
                                << "cmdSospese"
                                << "frmDaSaldare";
        QTest::newRow("cost search") << "frmCosti"
                                     << "cmdTrova"
                                     << "frmTrovaCosti";
        QTest::newRow("vehicle search") << "frmAutoparco"
                                        << "cmdTrova"
                                        << "frmTrovaAutomezzi";
    }
    void listFollowsTheWindow() {
        QFETCH(QString, opener);
        QFETCH(QString, command);
        QFETCH(QString, window);
        AppHarness app;
        // The cost window needs a year opened first; the other openers are opened as areas by
        // name.
        if (opener == QLatin1String("frmCosti"))
            QVERIFY(app.openCostYear(QStringLiteral("2014")));
        else
            app.openArea(opener);
        AppHarness::click(app.control(opener, command));
        QWidget* dialog = app.screen(window);
        QVERIFY(dialog);
        // Search dialogs are first checked on their criteria at the built size, then put back to
        // that size and searched, so the results are measured from the built size too.
        if (auto* search = dialog->findChild<QPushButton*>(QStringLiteral("btnCerca"))) {
            // The criteria first: each caption stays over its field.
            const QSize built = dialog->size();
            const QMap<QWidget*, int> criteria = leftEdges(dialog);
            dialog->resize(built + QSize(400, 200));
            QCOMPARE(brokenAlignment(dialog, criteria), QString());
            dialog->resize(built);
            AppHarness::click(search); // the results, with all that goes under the list
        }
        auto* list = dialog->findChild<ResultList*>(QStringLiteral("lstRecords"));
        auto* close = dialog->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
        auto* print = dialog->findChild<QPushButton*>(QStringLiteral("btnStampa"));
        // The baseline is taken after any search, with the result widgets in place.
        const QSize first = dialog->size();
        const QRect listAt = list->geometry();
        const QPoint closeAt = close->mapTo(dialog, QPoint());
        const QPoint printAt = print->mapTo(dialog, QPoint());
        const QFont letters = list->font();
        QCOMPARE(overlappingTexts(dialog), QString());
        auto* find = dialog->findChild<QLineEdit*>(QStringLiteral("txtTrova"));
        auto* findButton = dialog->findChild<QWidget*>(QStringLiteral("btnTrova"));
        const QRect findAt = find ? find->geometry() : QRect();
        const QRect findButtonAt = findButton ? placeIn(dialog, findButton) : QRect();

        // The dialog grows by 400×200. The list grows by exactly that and keeps its top-left.
        // Close moves down only, Print moves down and right and keeps its 161×32 size.
        dialog->resize(first + QSize(400, 200));
        QCOMPARE(list->size(), listAt.size() + QSize(400, 200));
        QCOMPARE(list->pos(), listAt.topLeft());
        QCOMPARE(close->mapTo(dialog, QPoint()), closeAt + QPoint(0, 200));   // bottom left
        QCOMPARE(print->mapTo(dialog, QPoint()), printAt + QPoint(400, 200)); // bottom right
        QCOMPARE(print->size(), QSize(161, 32));
        // The list's font may grow with the window but never shrink.
        QVERIFY(list->font().pointSizeF() >= letters.pointSizeF());
        QCOMPARE(overlappingTexts(dialog), QString());
        // The search text widens with the list, its button beside it, no band between them.
        if (find) {
            QCOMPARE(find->width(), findAt.width() + 400);
            QCOMPARE(placeIn(dialog, findButton).topLeft(), findButtonAt.topLeft() + QPoint(400, 0));
        }

        dialog->resize(first);
        QCOMPARE(list->geometry(), listAt);
        QCOMPARE(print->mapTo(dialog, QPoint()), printAt);
        QCOMPARE(list->font(), letters);
        // The first size is also the minimum, so the window cannot be shrunk below how it was
        // built.
        QCOMPARE(dialog->minimumSize(), first); // never smaller than built
    }

    // The summary opens maximised over a panel built for one size: at that size it stays as
    // built, a larger window goes to the list, and the search field keeps its focus frame.
    void summaryListFollowsTheWindow() {
        AppHarness app;
        // One cost dated 05/03/2014 is written to the 2014 file, so a summary of the whole year
        // lists exactly one row.
        TSchedaCosto entry = fixtures::costEntry(QStringLiteral("1"));
        entry[TSchedaCosto::Data] = QStringLiteral("05/03/2014");
        fixtures::writeCosts(app.path(QStringLiteral("2014.eur")), {entry});
        const QString selection = QStringLiteral("frmMenuRiepSpese");
        app.openArea(selection);
        auto* year = app.control<QLineEdit>(selection, QStringLiteral("txtAnno"));
        year->clear();
        AppHarness::type(year, QStringLiteral("2014"));
        // The range runs from 1 January to 31 December, covering the fixture's date.
        for (const auto& [name, text] : {std::pair{"txtGiornoInizio", "01"}, std::pair{"txtMeseInizio", "Gennaio"},
                                         std::pair{"txtGiornoFine", "31"}, std::pair{"txtMeseFine", "Dicembre"}})
            app.control<QComboBox>(selection, QString::fromLatin1(name))->setEditText(QString::fromLatin1(text));
        AppHarness::click(app.control(selection, QStringLiteral("btnVisualizza")));
        QWidget* dialog = app.screen(QStringLiteral("frmRiepSpese"));
        QVERIFY(dialog);
        auto* list = dialog->findChild<ResultList*>(QStringLiteral("lstRecords"));
        QCOMPARE(list->count(), 1);
        QWidget* find = dialog->findChild<QWidget*>(QStringLiteral("txtTrova"));
        QWidget* frame = dialog->findChild<QWidget*>(QStringLiteral("effTrova"));
        auto at = [dialog](QWidget* w) { return QRect(w->mapTo(dialog, QPoint()), w->size()); };
        // Leaving the maximised state lets the explicit resizes below take effect.
        dialog->showNormal();

        dialog->resize(screen_sizes::kAreaPanel);
        // At the panel size, the list and both buttons sit exactly where the panel was built.
        QCOMPARE(at(list), QRect(20, 136, 955, 420));
        const QRect printAt = at(dialog->findChild<QWidget*>(QStringLiteral("btnStampa")));
        const QRect exitAt = at(dialog->findChild<QWidget*>(QStringLiteral("btnEsci")));
        QCOMPARE(printAt, QRect(20, 642, 200, 38));
        QCOMPARE(exitAt, QRect(855, 642, 120, 38));

        // Extra size goes to the list. Print moves down only and Exit moves down and right. The
        // search field widens by the full 400 from its 600. titTipologia stays at (211,12). The
        // focus frame stays 4 pixels around the field.
        dialog->resize(screen_sizes::kAreaPanel + QSize(400, 200));
        QCOMPARE(at(list), QRect(20, 136, 955 + 400, 420 + 200));
        QCOMPARE(at(dialog->findChild<QWidget*>(QStringLiteral("btnStampa"))), printAt.translated(0, 200));
        QCOMPARE(at(dialog->findChild<QWidget*>(QStringLiteral("btnEsci"))), exitAt.translated(400, 200));
        QCOMPARE(at(find).width(), 600 + 400);
        QCOMPARE(at(dialog->findChild<QWidget*>(QStringLiteral("titTipologia"))).topLeft(), QPoint(211, 12));
        QCOMPARE(at(frame), at(find).adjusted(-4, -4, 4, 4));
        QCOMPARE(overlappingTexts(dialog), QString());

        // Going back to the panel size restores the list exactly.
        dialog->resize(screen_sizes::kAreaPanel);
        QCOMPARE(at(list), QRect(20, 136, 955, 420));
    }
};

VESTRANO_TEST(GrowingListsTest)
#include "growing_lists_test.moc"
