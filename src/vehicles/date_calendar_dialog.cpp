/*
 * Lets the user pick or type a date and hands it, formatted by formats::date, to the opener's
 * import callback, then closes. A QCalendarWidget shows the days, and a hidden QDateEdit with
 * four-digit years lies over it. A digit pressed on the day grid reaches eventFilter, which opens
 * that editor and replays the key into it. Return there copies the typed date into the calendar
 * and imports it, while Escape only hides the editor. markFor gives the caller mark for five card
 * date field names and an empty mark for any other.
 */
#include "vehicles/date_calendar_dialog.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"

#include "app/app_context.h"
#include "app/formats.h"
#include "ui/gradient.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

struct MarkedField {
    const char* field;
    const char* mark;
};
// markFor answers empty for any field name not listed here.
const MarkedField kMarks[] = {
    {"txtLettura", "autoparco_lettura"},
    {"txtScadRevisione", "autoparco_scadrevisione"},
    {"txtScadTagliando", "autoparco_scadtagliando"},
    {"txtScadAssicurazione", "autoparco_scadassicurazione"},
    {"txtScadBollo", "autoparco_scadbollo"},
};

} // namespace

DateCalendarDialog::DateCalendarDialog(AppContext& ctx, QWidget* opener, const QString& callerMark, Import import)
    : DialogScreen(ctx, opener, QStringLiteral("frmCalendario"), QStringLiteral(" Importazione data"),
                   Window::FixedCentred, QSize(253, 294)),
      m_import(std::move(import)) {

    screen_parts::label(this, QStringLiteral("lblCampo001"), QRect(10, 8, 233, 20),
                        QStringLiteral("Importare una data:"), {fonts::verdana(10, QFont::Bold)});

    QWidget* box = screen_parts::box(this, QStringLiteral("shpCalendario"), QRect(6, 32, 241, 208),
                                     QColor(0xD6, 0xDC, 0xE1));

    m_calendar = new QCalendarWidget(box);
    m_calendar->setObjectName(QStringLiteral("calAppuntamenti"));
    m_calendar->setGeometry(4, 4, 233, 200);
    m_calendar->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // The day comes from the context's clock, so an immediate "Importa" imports today.
    m_calendar->setSelectedDate(ctx.clock->today());
    // Typing a date opens our own editor: Qt's shows the year in two digits, the card keeps four.
    m_calendar->setDateEditEnabled(false);
    m_typed = new QDateEdit(m_calendar);
    m_typed->setObjectName(QStringLiteral("txtDataDigitata"));
    m_typed->setAccessibleName(QStringLiteral("Data digitata"));
    m_typed->setLocale(m_calendar->locale());
    m_typed->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_typed->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_typed->setAlignment(Qt::AlignCenter);
    // A child of the calendar, laid over its middle and hidden until a digit is typed.
    m_typed->setGeometry(56, 84, 121, 28);
    m_typed->hide();
    // Both the editor and the calendar's day view are filtered; without a day view found, digits
    // never open the editor.
    m_typed->installEventFilter(this);
    if (auto* days = m_calendar->findChild<QAbstractItemView*>())
        days->installEventFilter(this);

    auto* importButton = new QPushButton(QStringLiteral("Importa"), this);
    importButton->setObjectName(QStringLiteral("btnImportaData"));
    importButton->setGeometry(18, 252, 100, 30);
    importButton->setCursor(Qt::PointingHandCursor);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setGeometry(135, 252, 100, 30);
    cancel->setCursor(Qt::PointingHandCursor);
    for (QPushButton* b : {importButton, cancel}) {
        b->setFont(fonts::verdana(10));
        b->setAutoDefault(false);
    }

    m_mark = screen_parts::hiddenLabel(this, QStringLiteral("lblMemory"), callerMark);

    setTabOrder(m_calendar, importButton);
    setTabOrder(importButton, cancel);
    m_calendar->setFocus();

    connect(importButton, &QPushButton::clicked, this, &DateCalendarDialog::import);
    // Return on the chosen day (or a double click) imports it, as "Importa" does.
    connect(m_calendar, &QCalendarWidget::activated, this, &DateCalendarDialog::import);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

QString DateCalendarDialog::markFor(const QString& fieldName) {
    // Comparison is exact and case-sensitive: "txtScadBollo" gives "autoparco_scadbollo",
    // "txtscadbollo" an empty mark.
    for (const MarkedField& m : kMarks)
        if (fieldName == QLatin1String(m.field))
            return QString::fromLatin1(m.mark);
    return {};
}

void DateCalendarDialog::import() {
    // Without a callback nothing is imported and the dialog stays open.
    if (!m_import)
        return;
    // The calendar's selection is what gets imported, so the typed path must set it first.
    m_import(formats::date(m_calendar->selectedDate()));
    close();
}

bool DateCalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return DialogScreen::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_typed) {
        // A typed date is taken when Return says so, never after a pause the user cannot see.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Set before import, which reads only the calendar's selection; an invalid typed text
            // leaves the editor's last valid date.
            m_calendar->setSelectedDate(m_typed->date());
            // Hidden before import closes the dialog, with focus back on the calendar.
            closeTypedDate();
            import();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeTypedDate();
            return true;
        }
    } else if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && !m_typed->isVisible()) {
        m_typed->setDate(m_calendar->selectedDate());
        m_typed->show();
        m_typed->setFocus(Qt::OtherFocusReason);
        m_typed->setSelectedSection(QDateTimeEdit::DaySection);
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(m_typed, &again);
        return true;
    }
    return DialogScreen::eventFilter(watched, event);
}

void DateCalendarDialog::closeTypedDate() {
    // Focus returns to the calendar, so arrow keys move the day again and a new digit reopens the
    // editor.
    m_typed->hide();
    m_calendar->setFocus(Qt::OtherFocusReason);
}

void DateCalendarDialog::paintEvent(QPaintEvent*) {
    paintVerticalGradient(this, Qt::white, QColor(0x68, 0x99, 0xC2));
}
