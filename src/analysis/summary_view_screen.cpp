/*
 * Builds the cost summary window for the plate, reason and date range the opener asked for, fills
 * it once when it is first shown, and lets the user search, print and close it. The constructor
 * only lays out the panel. load() reads the asked year's cost file through the context's stores
 * and fills the result list and the plate, interval and total labels. print() reads those same
 * labels back, so its header and footer show whatever load() left in them. Closing through done()
 * empties the list before the dialog finishes.
 */
#include "analysis/summary_view_screen.h"
#include "ui/fonts.h"

#include "analysis/cost_summary.h"
#include "app/app_context.h"
#include "app/formats.h"
#include "costs/cost_record.h"
#include "costs/voided_costs.h"
#include "help/help_topics.h"
#include "lists/find_in_list.h"
#include "lists/list_printout.h"
#include "lists/result_list.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/focus_frame.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/window_growth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Shared by the plate title, the interval and the total, so the values stand apart from their
// black or white captions.
const QColor kMaroon(0x80, 0x00, 0x00);

} // namespace

SummaryViewScreen::SummaryViewScreen(AppContext& ctx, QWidget* opener, const SummaryAsked& asked, QString& lastSearch)
    : DialogScreen(ctx, opener, QStringLiteral("frmRiepSpese"),
                   QStringLiteral(" Vestrano 3.0 - Riepilogo costi sostenuti"), Window::Maximised),
      m_asked(asked) {
    setGradient(QColor(0x46, 0x82, 0xB4));
    // Every child is placed at fixed coordinates on this panel; the layout at the end of the
    // constructor makes the panel fill the window.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->resize(screen_sizes::kAreaPanel);

    screen_parts::label(panel, QStringLiteral("lblTipologia"), QRect(20, 12, 180, 26),
                        QStringLiteral("Targa selezionata:"), {fonts::verdana(12, QFont::Bold), Qt::white});
    screen_parts::box(panel, QStringLiteral("shpTipologia"), QRect(205, 12, 420, 26), Qt::white);
    // Placeholder until load() replaces it with the trimmed plate or the all-plates text.
    m_plateTitle = screen_parts::label(panel, QStringLiteral("titTipologia"), QRect(211, 12, 410, 26),
                                       QStringLiteral("Tutte le targhe in archivio."),
                                       {fonts::verdana(12, QFont::Bold), kMaroon});
    auto* help = screen_parts::glyphButton(panel, QStringLiteral("imgGuida"), QRect(946, 10, 29, 28), art::Glyph::Help,
                                           QStringLiteral("Guida"));
    connect(help, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, help::Topic::CostSummary); });

    screen_parts::label(panel, QStringLiteral("lblRigo01"), QRect(20, 46, 955, 18),
                        QStringLiteral("Immettere una o più parole consecutive presenti nella "
                                       "scheda in elenco da cercare e premere "
                                       "il pulsante Trova."),
                        {fonts::verdana(9), Qt::white});
    screen_parts::label(panel, QStringLiteral("lblRigo02"), QRect(20, 64, 955, 18),
                        QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa "
                                       "chiave di ricerca, fare di nuovo "
                                       "clic su Trova."),
                        {fonts::verdana(9), Qt::white});

    m_findText = new QLineEdit(panel);
    m_findText->setObjectName(QStringLiteral("txtTrova"));
    m_findText->setGeometry(24, 92, 600, 30);
    m_findText->setFont(fonts::verdana(12, QFont::Bold));
    addFocusFrame(m_findText, 4);
    QPushButton* find = screen_parts::button(panel, QStringLiteral("btnTrova"), QRect(640, 90, 120, 34),
                                             QStringLiteral("Trova"));

    m_list = new ResultList(panel);
    m_list->setObjectName(QStringLiteral("lstRecords"));
    m_list->setGeometry(20, 136, 955, 420);
    m_list->keepInView(ResultList::kWholeRow); // the amount ends each row
    // Owned through its Qt parent, this screen. It gets the opener's lastSearch by reference, so
    // the find text can outlive this screen.
    new FindInList(ctx, m_list, m_findText, find, lastSearch, this);

    screen_parts::box(panel, QStringLiteral("shpTotali"), QRect(20, 566, 955, 62), Qt::white);
    screen_parts::label(panel, QStringLiteral("infIntervallo"), QRect(32, 570, 300, 26),
                        QStringLiteral("Intervallo selezionato:"), {fonts::verdana(12, QFont::Bold), Qt::black});
    // Keeps this placeholder unless a read runs to the end; see load().
    m_interval = screen_parts::label(panel, QStringLiteral("lblIntervallo"), QRect(332, 570, 631, 26),
                                     QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"),
                                     {fonts::verdana(12, QFont::Bold), kMaroon, Qt::AlignRight | Qt::AlignVCenter});
    screen_parts::label(panel, QStringLiteral("infTotKmPercorsi"), QRect(32, 598, 300, 26),
                        QStringLiteral("Totale costi sostenuti:"), {fonts::verdana(12, QFont::Bold), Qt::black});
    // Starts at 0,00. load() overwrites it only when at least one line was listed, then passes it
    // through finalTotal either way.
    m_total = screen_parts::label(panel, QStringLiteral("lblTotCosti"), QRect(332, 598, 631, 26),
                                  QStringLiteral("0,00"),
                                  {fonts::verdana(12, QFont::Bold), kMaroon, Qt::AlignRight | Qt::AlignVCenter});
    // Never shown; load() stores the number of active filters here as text.
    m_count = screen_parts::hiddenLabel(panel, QStringLiteral("lblConta"), QStringLiteral("0"));

    QPushButton* print = screen_parts::button(panel, QStringLiteral("btnStampa"), QRect(20, 642, 200, 38),
                                              QStringLiteral("Stampa riepilogo"));
    QPushButton* exit = screen_parts::button(panel, QStringLiteral("btnEsci"), QRect(855, 642, 120, 38),
                                             QStringLiteral("Esci"));
    connect(print, &QPushButton::clicked, this, &SummaryViewScreen::print);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    // At the panel's own size everything sits where it was put; a larger window gives the list
    // its room, so a large screen or a magnifier shows more lines instead of an empty band.
    growWithWindow(panel, m_list);
    // A margin-free layout lets the panel follow the window's size.
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(panel);
}

void SummaryViewScreen::showEvent(QShowEvent* event) {
    DialogScreen::showEvent(event);
    // Only the first show that the program itself triggers loads the data. Spontaneous show events
    // come from the window system, for example on restoring from minimised. Those, and any later
    // shows, leave the list as it is.
    if (!m_loaded && !event->spontaneous()) {
        m_loaded = true;
        load();
    }
}

void SummaryViewScreen::load() {
    cost_summary::Request request;
    request.plate = m_asked.plate;
    request.reason = m_asked.reason;
    // The trimmed text is both parsed and shown in the interval label, so spaces typed around a
    // date never reach the screen or the printout.
    const QString from = text::trimmed(m_asked.from);
    const QString to = text::trimmed(m_asked.to);
    request.from = formats::parseDate(from);
    request.to = formats::parseDate(to);

    m_count->setText(QString::number(cost_summary::activeFilters(request)));
    const QString plate = text::trimmed(request.plate);
    // A blank plate shows the all-plates title, but the untrimmed request.plate is what goes to
    // the reader.
    m_plateTitle->setText(plate.isEmpty() ? QStringLiteral("Tutte le targhe in archivio") : plate);

    cost_summary::Result result;
    bool complete = false;
    // Rows from an earlier load are dropped before reading, so a failed read cannot mix old and
    // new lines.
    m_list->clearRows();
    // Without two valid dates nothing is read. The list stays empty, complete stays false and the
    // interval keeps its placeholder.
    if (request.from.isValid() && request.to.isValid()) {
        try {
            // The ids voided in the asked year are handed to the reader together with the request.
            const QSet<qint64> voided = VoidedCosts::load(m_ctx.stores()).voidedIn(m_asked.year);
            const std::unique_ptr<RecordStore> file = m_ctx.stores().costYear(m_asked.year);
            cost_summary::read(*file, request, voided, result);
            file->close();
            // Set only after both the read and the close return without throwing.
            complete = true;
        } catch (const std::exception&) {
            // What was read stays listed, with its own total.
        }
    }
    // Only result.lines is moved into the list; the count is taken first and result.total stays
    // readable afterwards.
    const int listed = result.listed;
    m_list->setRows(std::move(result.lines));
    // With nothing listed, the label keeps its earlier text, such as the initial 0,00.
    if (listed > 0)
        m_total->setText(cost_summary::runningText(result.total));
    // The interval, the end of the fill and focus on the find field belong only to a read that ran
    // to the end. A partial read leaves the interval placeholder, which print() then reproduces.
    if (complete) {
        m_list->finishFill();
        m_interval->setText(QStringLiteral("Dal   ") + from + QStringLiteral("   al   ") + to);
        m_findText->setFocus(Qt::OtherFocusReason);
    }
    // Runs whether or not the read completed, on whatever text the label holds at this point.
    m_total->setText(cost_summary::finalTotal(m_total->text()));
}

void SummaryViewScreen::print() {
    // An empty list only warns; nothing is asked or printed.
    if (m_list->count() == 0) {
        m_ctx.dialogs->notice(
            this, NoticeKind::Warning,
            QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."));
        return;
    }
    if (!m_ctx.dialogs->question(this, QStringLiteral("Si vuole stampare il presente riepilogo?")))
        return;
    // The title and footer are read back from the labels and trimmed, so the paper matches the
    // screen, placeholders included.
    printList(m_ctx, this,
              QStringLiteral("Riepilogo costi sostenuti   -   Targa veicolo:  ") + text::trimmed(m_plateTitle->text()),
              m_list->texts(),
              {QStringLiteral("- - - - - - - - - - - - - - - -"),
               QStringLiteral("INTERVALLO SELEZIONATO:        ") + text::trimmed(m_interval->text()),
               QStringLiteral("TOTALE COSTI SOSTENUTI:        € ") + text::trimmed(m_total->text())});
}

void SummaryViewScreen::done(int result) {
    // Rows are cleared before the dialog closes, on every way of closing that reaches done.
    m_list->clearRows();
    DialogScreen::done(result);
}
