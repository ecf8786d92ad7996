/*
 * Builds the deadline menu on AreaScreen. One picture button per entry of deadlines::kKinds runs
 * down the left, with a photo and the calendar export button beside them, an information strip
 * below, and guide and exit buttons reached also through F1 and Esc. Each list button opens a new
 * DeadlineListScreen for its kind over this screen; the export button only emits
 * calendarExportAsked. onShow puts focus on the first list button, and the keyboard order runs
 * through the list buttons, export, guide and exit.
 */
#include "deadlines/deadline_menu_screen.h"
#include "ui/fonts.h"

#include "deadlines/deadline_list_screen.h"
#include "help/help_topics.h"
#include "ui/artwork.h"
#include "ui/picture_menu_keys.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/status_hints.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace {

// Draws a rounded cream box with a 32-pixel info glyph at the left and bold wrapped text beside
// it, on a transparent pixmap.
QPixmap informationStrip(QSize size, const QString& text) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xF8, 0xDC));
    // Pulled in half a pixel so the antialiased border is not cut off at the pixmap's edge.
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Centres the glyph vertically: for a height of 60 it is drawn at y (60 - 32) / 2 = 14.
    p.drawPixmap(10, (size.height() - 32) / 2, art::glyph(QSize(32, 32), art::Glyph::Info));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x5A, 0x3A, 0x10));
    // Text starts at 54, which is the glyph's 10 plus 32 plus a 12-pixel gap. Its width of size
    // minus 64 leaves 10 pixels on the right: for 955, the text ends at 54 + 891 = 945.
    p.drawText(QRect(54, 0, size.width() - 64, size.height()), Qt::AlignVCenter | Qt::TextWordWrap, text);
    return pm;
}

} // namespace

DeadlineMenuScreen::DeadlineMenuScreen(AppContext& ctx)
    : AreaScreen(ctx, QStringLiteral("frmMenuScadenze"), QStringLiteral(" Vestrano 3.0 - Scadenze Imminenti"),
                 Window::Maximised) {
    QWidget* panel = centredPanel(screen_sizes::kAreaPanel);
    panel->setObjectName(QStringLiteral("panContainer"));

    screen_parts::picture(panel, QStringLiteral("icoTitolo"), QRect(20, 16, 640, 64),
                          art::words(QSize(640, 64), QStringLiteral("SCADENZE IMMINENTI"), Qt::white, 48));
    screen_parts::picture(panel, QStringLiteral("icoAuto"), QRect(855, 14, 120, 68), art::car(QSize(120, 68)));

    screen_parts::label(panel, QStringLiteral("lblIstruzioni"), QRect(20, 100, 955, 26),
                        QStringLiteral("Premi il pulsante relativo al tipo di scadenze imminenti da riepilogare."),
                        {fonts::verdana(12), Qt::white});

    const QColor orange(0xF0, 0x80, 0x10);
    QList<QPushButton*> order;
    // Buttons sit 96 pixels apart from y 150, so with the four kinds of the setup table they land
    // at 150, 246, 342 and 438.
    int y = 150;
    for (deadlines::Kind kind : deadlines::kKinds) {
        const deadlines::ListSetup& s = deadlines::setup(kind);
        auto* b = screen_parts::pictureButton(
            panel, QString::fromLatin1(s.menuButton), QRect(40, y, 330, 70),
            art::buttonPicture(QSize(330, 70), QString::fromLatin1(s.buttonWords), orange),
            QString::fromLatin1(s.buttonWords));
        // The kind is captured by value, so each button opens its own list.
        connect(b, &QPushButton::clicked, this, [this, kind] { openList(kind); });
        order.append(b);
        y += 96;
    }
    screen_parts::picture(panel, QStringLiteral("icoScadenze"), QRect(420, 150, 540, 270),
                          art::tile(QSize(540, 270), art::Tile::Deadlines));
    // In line with the last list button, under the photo.
    auto* exportCalendar = screen_parts::pictureButton(
        panel, QStringLiteral("btnEsportaCalendario"), QRect(420, 438, 540, 70),
        art::buttonPicture(QSize(540, 70), QStringLiteral("ESPORTA CALENDARIO"), orange),
        QStringLiteral("Esporta calendario"));
    // Connected signal to signal: the screen only passes the press on and writes nothing itself.
    connect(exportCalendar, &QPushButton::clicked, this, &DeadlineMenuScreen::calendarExportAsked);
    screen_parts::picture(
        panel, QStringLiteral("icoIstruzioni"), QRect(20, 560, 955, 60),
        informationStrip(QSize(955, 60),
                         QStringLiteral("Dopo aver provveduto a una scadenza, ricordati di aggiornare la scheda "
                                        "del veicolo con la data della scadenza successiva.")));

    // A fixed mark on a label that is not shown, set to "avvio" for this screen.
    screen_parts::hiddenLabel(panel, QStringLiteral("lblMemory"), QStringLiteral("avvio"));

    auto* guide = screen_parts::pictureButton(panel, QStringLiteral("imgGuida"), QRect(20, 649, 110, 34),
                                              art::buttonPicture(QSize(110, 34), QStringLiteral("Guida"), orange),
                                              QStringLiteral("Guida"));
    connect(guide, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, help::Topic::Deadlines); });
    auto* exit = screen_parts::pictureButton(panel, QStringLiteral("imgEsci"), QRect(865, 649, 110, 34),
                                             art::buttonPicture(QSize(110, 34), QStringLiteral("Esci"), orange),
                                             QStringLiteral("Esci"));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // The keys of the record screens: F1 for the guide, Esc to leave.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, guide, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, exit, &QPushButton::click);
    // constFirst needs at least one kind; the loop above gives one button per kind.
    m_firstList = order.constFirst();
    // Keyboard order follows the list: kinds top to bottom, then export, guide and exit.
    reachByKeyboard(order + QList<QPushButton*>{exportCalendar, guide, exit});

    // The status line shows hints on hover; the two backgrounds are registered as well as the
    // export button with its hint text.
    auto* hints = new StatusHints(
        screen_parts::statusLine(panel, QRect(146, 652, 703, 28), {}, QColor(0x6A, 0x5A, 0xCD)), this);
    hints->addBackground(this);
    hints->addBackground(panel);
    hints->add(exportCalendar, QStringLiteral("Salva in Scadenze.ics le scadenze da oggi in poi, per il calendario del "
                                              "telefono."));
}

void DeadlineMenuScreen::onShow() {
    // Runs on each showing, so returning from a list puts the keyboard back on the first list
    // button.
    m_firstList->setFocus(Qt::OtherFocusReason);
}

// A fresh list screen on every press, so each opening reads the vehicle file anew.
void DeadlineMenuScreen::openList(deadlines::Kind kind) {
    (new DeadlineListScreen(m_ctx, this, kind))->present();
}
