/*
 * Paints every picture at the size asked for, on a QPixmap, with QPainter. Private helpers give a
 * transparent ground, a sans font with a floor on its size, and a car, calendar and coins drawn as
 * fractions of a rectangle. The public functions build words, strips, buttons, menu tiles, plate
 * glyphs, a padlock and car pictures from them. Each function opens its own painter on a fresh
 * pixmap and returns the pixmap by value.
 */
#include "ui/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace art {
namespace {

// A new QPixmap's pixels are undefined, so it is filled transparent before anything is drawn on
// it.
QPixmap blank(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// Sizes below 6 px are raised to 6, so a picture computed from a tiny height still gets a legible
// font rather than a zero or negative size.
QFont sans(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(6, pixelSize));
    f.setBold(bold);
    return f;
}

// Every point is a fraction of r, so the car scales to any rectangle. For a 300x100 r the outline
// pen is max(1.5, 2.5) = 2.5 and the wheel diameter is 0.2 * min(300, 160) = 32.
void drawCar(QPainter& p, const QRectF& r, QColor body, QColor line) {
    const qreal w = r.width(), h = r.height();
    QPainterPath path;
    path.moveTo(r.left() + 0.04 * w, r.top() + 0.72 * h);
    path.lineTo(r.left() + 0.06 * w, r.top() + 0.50 * h);
    path.lineTo(r.left() + 0.24 * w, r.top() + 0.44 * h);
    path.lineTo(r.left() + 0.36 * w, r.top() + 0.22 * h);
    path.lineTo(r.left() + 0.68 * w, r.top() + 0.22 * h);
    path.lineTo(r.left() + 0.82 * w, r.top() + 0.44 * h);
    path.lineTo(r.left() + 0.95 * w, r.top() + 0.50 * h);
    path.lineTo(r.left() + 0.96 * w, r.top() + 0.72 * h);
    path.closeSubpath();
    p.setPen(QPen(line, std::max<qreal>(1.5, w / 120)));
    p.setBrush(body);
    p.drawPath(path);
    // windows
    p.setBrush(QColor(0xDD, 0xEE, 0xFF));
    QPainterPath win;
    win.moveTo(r.left() + 0.29 * w, r.top() + 0.44 * h);
    win.lineTo(r.left() + 0.38 * w, r.top() + 0.27 * h);
    win.lineTo(r.left() + 0.51 * w, r.top() + 0.27 * h);
    win.lineTo(r.left() + 0.51 * w, r.top() + 0.44 * h);
    win.closeSubpath();
    win.moveTo(r.left() + 0.54 * w, r.top() + 0.44 * h);
    win.lineTo(r.left() + 0.54 * w, r.top() + 0.27 * h);
    win.lineTo(r.left() + 0.66 * w, r.top() + 0.27 * h);
    win.lineTo(r.left() + 0.76 * w, r.top() + 0.44 * h);
    win.closeSubpath();
    p.drawPath(win);
    // wheels
    const qreal d = 0.2 * std::min(w, h * 1.6);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(r.left() + 0.25 * w, r.top() + 0.72 * h), d / 2, d / 2);
    p.drawEllipse(QPointF(r.left() + 0.75 * w, r.top() + 0.72 * h), d / 2, d / 2);
    p.setBrush(QColor(0xBB, 0xBB, 0xBB));
    // The hub is drawn over the tyre, with a radius of d / 4.5 against d / 2.
    p.drawEllipse(QPointF(r.left() + 0.25 * w, r.top() + 0.72 * h), d / 4.5, d / 4.5);
    p.drawEllipse(QPointF(r.left() + 0.75 * w, r.top() + 0.72 * h), d / 4.5, d / 4.5);
}

void drawCalendar(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(QColor(0xCC, 0x22, 0x22));
    // The header band covers the top 22% and reuses the body's 2 px pen and corner radius, so its
    // outline merges with the body's.
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.22), 6, 6);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
    // A 7 by 5 grid fills the remaining 78%. For a 140x100 r the cells are 20 by 15.6, drawn 16 by
    // 11.6 after a 2 px inset on each side.
    const qreal cw = r.width() / 7, ch = r.height() * 0.78 / 5;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col) {
            QRectF cell(r.left() + col * cw + 2, r.top() + r.height() * 0.22 + row * ch + 2, cw - 4, ch - 4);
            // A single cell, third row and fifth column, gets its own fill and stands out from the
            // rest.
            p.setBrush(row == 2 && col == 4 ? QColor(0xFF, 0xCC, 0x00) : QColor(0xEE, 0xF2, 0xF8));
            p.drawRect(cell);
        }
}

void drawCoins(QPainter& p, const QRectF& r) {
    // Each coin's diameter is 42% of the shorter side, whatever the aspect of r.
    const qreal d = std::min(r.width(), r.height()) * 0.42;
    const QPointF centres[] = {{r.left() + r.width() * 0.35, r.top() + r.height() * 0.62},
                               {r.left() + r.width() * 0.62, r.top() + r.height() * 0.55},
                               {r.left() + r.width() * 0.48, r.top() + r.height() * 0.35}};
    // The coins are painted in array order, so the upper middle one overlaps the two below it.
    // Each coin gets its own radial gradient, centred on it with the coin's radius.
    for (const QPointF& c : centres) {
        QRadialGradient g(c, d / 2);
        g.setColorAt(0, QColor(0xFF, 0xE0, 0x70));
        g.setColorAt(1, QColor(0xC8, 0x96, 0x10));
        p.setPen(QPen(QColor(0x8A, 0x60, 0x00), 2));
        p.setBrush(g);
        p.drawEllipse(c, d / 2, d / 2);
        p.setPen(QColor(0x6A, 0x48, 0x00));
        // The label is 55% of the diameter, and sans raises it to 6 px on very small coins.
        p.setFont(sans(static_cast<int>(d * 0.55), true));
        p.drawText(QRectF(c.x() - d / 2, c.y() - d / 2, d, d), Qt::AlignCenter, QStringLiteral("€"));
    }
}

} // namespace

QPixmap words(QSize size, const QString& text, QColor colour, int pixelSize, bool bold, Qt::Alignment align) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(colour);
    p.setFont(sans(pixelSize, bold));
    // Word wrap is added to whatever alignment is passed, so long text breaks into lines within
    // the pixmap instead of running past its edges.
    p.drawText(QRect(QPoint(0, 0), size), static_cast<int>(align) | Qt::TextWordWrap, text);
    return pm;
}

QPixmap strip(QSize size, const QString& text, QColor ground, int pixelSize) {
    QPixmap pm(size);
    // Unlike words, the ground is opaque: the band colour fills every pixel and the white words go
    // on top with the default bold, centred text.
    pm.fill(ground);
    QPainter p(&pm);
    p.drawPixmap(0, 0, words(size, text, Qt::white, pixelSize));
    return pm;
}

QPixmap buttonPicture(QSize size, const QString& text, QColor base) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(1, base.darker(120));
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(g);
    // The half-pixel offset and one pixel less in size put the 1 px border on pixel centres, so it
    // stays sharp and inside the pixmap. The font is 42% of the height: a 36 px button gets 15 px
    // text.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    p.setPen(Qt::white);
    p.setFont(sans(static_cast<int>(size.height() * 0.42), true));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return pm;
}

QPixmap tile(QSize size, Tile kind) {
    // No transparent fill is needed here, because fillRect paints every pixel with the gradient.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x9C, 0xC8, 0xEE));
    // The stops at 0.65 and 0.66 are almost equal, which makes a nearly hard edge at about two
    // thirds of the height between the upper and lower bands.
    sky.setColorAt(0.65, QColor(0xE8, 0xF3, 0xFC));
    sky.setColorAt(0.66, QColor(0x8A, 0x8F, 0x96));
    sky.setColorAt(1, QColor(0x5E, 0x63, 0x6A));
    p.fillRect(pm.rect(), sky);
    // The drawing area leaves 8% at each side and starts 18% down for 60% of the height, so it
    // ends at 78% and crosses the edge of the bands.
    const QRectF area(size.width() * 0.08, size.height() * 0.18, size.width() * 0.84, size.height() * 0.6);
    switch (kind) {
    case Tile::Fleet:
        // The larger car fills the lower 55% of the area; the smaller one is 60% as wide, shifted
        // right, and its bottom touches the larger car's top.
        drawCar(p, QRectF(area.left(), area.top() + area.height() * 0.35, area.width(), area.height() * 0.55),
                QColor(0xC0, 0x20, 0x20), QColor(0x40, 0x10, 0x10));
        drawCar(p, QRectF(area.left() + area.width() * 0.25, area.top(), area.width() * 0.6, area.height() * 0.35),
                QColor(0x20, 0x50, 0xB0), QColor(0x10, 0x20, 0x50));
        break;
    case Tile::Deadlines:
        drawCalendar(p, QRectF(area.left() + area.width() * 0.1, area.top(), area.width() * 0.8, area.height() * 0.8));
        break;
    case Tile::Costs:
        drawCoins(p, area);
        break;
    }
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so the 1 px frame lies inside the pixmap on all four
    // sides.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

// The first switch chooses the plate colour and, for some kinds, a font symbol. Those kinds are
// drawn as text and return early. Kinds left without a symbol are painted as shapes by the second
// switch.
QPixmap glyph(QSize size, Glyph kind) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The plate is inset 1 px so its border stays inside the pixmap: a 48x48 glyph has a 46x46
    // plate.
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    QColor plate(0x2E, 0x6D, 0xB4);
    QString symbol;
    switch (kind) {
    case Glyph::Info:
        symbol = QStringLiteral("i");
        break;
    case Glyph::Help:
        symbol = QStringLiteral("?");
        break;
    case Glyph::Exit:
        symbol = QStringLiteral("✕");
        plate = QColor(0xC0, 0x30, 0x30);
        break;
    case Glyph::Credits:
        symbol = QStringLiteral("★");
        plate = QColor(0xD0, 0x90, 0x10);
        break;
    case Glyph::New:
        plate = QColor(0x2E, 0x9D, 0x4A);
        break; // drawn below
    case Glyph::Duplicate:
        break; // drawn below
    case Glyph::Save:
        symbol = QStringLiteral("✔");
        plate = QColor(0x2E, 0x9D, 0x4A);
        break;
    case Glyph::Find:
        break; // drawn below
    case Glyph::Attach:
        symbol = QStringLiteral("✎");
        break;
    case Glyph::First:
    case Glyph::Previous:
    case Glyph::Next:
    case Glyph::Last:
        break; // drawn below
    case Glyph::Export:
        plate = QColor(0x1E, 0x7B, 0x45);
        break; // drawn below
    case Glyph::Slideshow:
        break; // drawn below
    case Glyph::Print:
        break; // drawn below
    case Glyph::Preview:
        symbol = QStringLiteral("◉");
        break;
    case Glyph::Unpaid:
        symbol = QStringLiteral("€");
        plate = QColor(0xC0, 0x70, 0x10);
        break;
    case Glyph::Chart:
        symbol = QStringLiteral("▤");
        break;
    case Glyph::Photo:
        symbol = QStringLiteral("◙");
        break;
    case Glyph::Eraser:
        symbol = QStringLiteral("⌫");
        plate = QColor(0xC0, 0x30, 0x30);
        break;
    case Glyph::Open:
        symbol = QStringLiteral("↗");
        break;
    case Glyph::Zoom:
        symbol = QStringLiteral("⊕");
        break;
    case Glyph::Calendar:
        symbol = QStringLiteral("▦");
        break;
    }
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, plate.lighter(140));
    g.setColorAt(1, plate.darker(110));
    p.setPen(QPen(plate.darker(160), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, size.width() / 5.0, size.height() / 5.0);
    if (!symbol.isEmpty()) {
        p.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        // The symbol is 62% of the height, 29 px on a 48 px glyph, and never below 6 px.
        f.setPixelSize(std::max(6, static_cast<int>(size.height() * 0.62)));
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, symbol);
        return pm;
    }
    // Shapes that fonts do not reliably carry.
    const qreal w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Triangles span 25% to 75% of the height, with their tip at mid height. left and right are
    // fractions of the width, and pointsRight puts the tip on the right.
    const auto triangle = [&](qreal left, qreal right, bool pointsRight) {
        QPolygonF t;
        if (pointsRight)
            t << QPointF(x0 + left * w, y0 + 0.25 * h) << QPointF(x0 + right * w, y0 + 0.5 * h)
              << QPointF(x0 + left * w, y0 + 0.75 * h);
        else
            t << QPointF(x0 + right * w, y0 + 0.25 * h) << QPointF(x0 + left * w, y0 + 0.5 * h)
              << QPointF(x0 + right * w, y0 + 0.75 * h);
        p.drawPolygon(t);
    };
    // Bars are 10% wide and span the same 25% to 75% of the height as the triangles, so the bars
    // of First and Last line up with their arrows.
    const auto bar = [&](qreal left) { p.drawRect(QRectF(x0 + left * w, y0 + 0.25 * h, 0.1 * w, 0.5 * h)); };
    switch (kind) {
    case Glyph::New: // no font at hand carried a plus as heavy as the other symbols
        p.drawRect(QRectF(x0 + 0.44 * w, y0 + 0.2 * h, 0.12 * w, 0.6 * h));
        p.drawRect(QRectF(x0 + 0.2 * w, y0 + 0.44 * h, 0.6 * w, 0.12 * h));
        break;
    case Glyph::First:
        // First and Last mirror each other: a bar at 0.22 to 0.32 before a left triangle from
        // 0.34, and a right triangle up to 0.66 before a bar at 0.68 to 0.78.
        bar(0.22);
        triangle(0.34, 0.76, false);
        break;
    case Glyph::Previous:
        triangle(0.28, 0.70, false);
        break;
    case Glyph::Next:
        triangle(0.30, 0.72, true);
        break;
    case Glyph::Last:
        triangle(0.24, 0.66, true);
        bar(0.68);
        break;
    case Glyph::Duplicate:
        p.setPen(QPen(Qt::white, std::max<qreal>(1.5, w / 16)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x0 + 0.22 * w, y0 + 0.2 * h, 0.38 * w, 0.42 * h));
        // The front sheet is filled with the plate colour, so it hides the back sheet's outline
        // where the two overlap and reads as a copy lying on top.
        p.setBrush(plate);
        p.drawRect(QRectF(x0 + 0.40 * w, y0 + 0.38 * h, 0.38 * w, 0.42 * h));
        break;
    case Glyph::Slideshow:
        p.setPen(QPen(Qt::white, std::max<qreal>(1.5, w / 16)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x0 + 0.18 * w, y0 + 0.24 * h, 0.64 * w, 0.46 * h));
        // The triangle takes the painter's current pen and brush, so the outline pen is dropped
        // and white fill restored first.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        triangle(0.42, 0.62, true);
        break;
    case Glyph::Find: {
        // The line width grows with the glyph but never falls below 2 px; round caps soften the
        // end of the handle.
        const qreal lw = std::max<qreal>(2, w / 11);
        p.setPen(QPen(Qt::white, lw, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(x0 + 0.22 * w, y0 + 0.2 * h, 0.4 * w, 0.4 * h));
        p.drawLine(QPointF(x0 + 0.56 * w, y0 + 0.56 * h), QPointF(x0 + 0.78 * w, y0 + 0.78 * h));
        break;
    }
    case Glyph::Print:
        p.drawRect(QRectF(x0 + 0.32 * w, y0 + 0.18 * h, 0.36 * w, 0.2 * h));              // paper in
        p.drawRoundedRect(QRectF(x0 + 0.18 * w, y0 + 0.38 * h, 0.64 * w, 0.3 * h), 3, 3); // body
        // The slot is painted in the plate colour over the white body, which cuts it in; white is
        // restored for the paper coming out.
        p.setBrush(plate);
        p.drawRect(QRectF(x0 + 0.3 * w, y0 + 0.56 * h, 0.4 * w, 0.08 * h)); // slot
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x0 + 0.32 * w, y0 + 0.64 * h, 0.36 * w, 0.18 * h)); // paper out
        break;
    case Glyph::Export: {
        p.setPen(QPen(Qt::white, std::max<qreal>(1.5, w / 16)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x0 + 0.2 * w, y0 + 0.36 * h, 0.44 * w, 0.44 * h));
        p.setPen(QPen(Qt::white, std::max<qreal>(2, w / 12), Qt::SolidLine, Qt::RoundCap));
        // An arrow from inside the box to its upper right; the two shorter lines form the arrow's
        // head at that corner.
        p.drawLine(QPointF(x0 + 0.42 * w, y0 + 0.58 * h), QPointF(x0 + 0.78 * w, y0 + 0.22 * h));
        p.drawLine(QPointF(x0 + 0.56 * w, y0 + 0.22 * h), QPointF(x0 + 0.78 * w, y0 + 0.22 * h));
        p.drawLine(QPointF(x0 + 0.78 * w, y0 + 0.22 * h), QPointF(x0 + 0.78 * w, y0 + 0.44 * h));
        break;
    }
    default:
        break;
    }
    return pm;
}

QIcon glyphIcon(Glyph kind) {
    // Icons are always painted at 48x48, and QIcon scales them to the size each widget asks for.
    return QIcon(glyph(QSize(48, 48), kind));
}

QPixmap padlock(QSize size, const QString& title, const QString& line, const QString& redLine) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The lock's width is 34% of the height. Its body starts 10 px from the left and 18% down,
    // with a height of 80% of its width. For a 200 px height the body runs from 10 to 78 across
    // and from 36 to about 90 down.
    const qreal lockW = size.height() * 0.34;
    const QRectF body(10, size.height() * 0.18, lockW, lockW * 0.8);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), lockW / 7));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of an ellipse.
    // It starts half a lock width above the body and forms the shackle.
    p.drawArc(QRectF(body.left() + lockW * 0.18, body.top() - lockW * 0.5, lockW * 0.64, lockW * 0.9), 0, 180 * 16);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(0xFF, 0xD8, 0x50));
    g.setColorAt(1, QColor(0xC8, 0x90, 0x10));
    p.setPen(QPen(QColor(0x80, 0x5A, 0x00), 2));
    p.setBrush(g);
    p.drawRoundedRect(body, 5, 5);
    p.setBrush(QColor(0x40, 0x30, 0x00));
    p.drawEllipse(body.center(), lockW * 0.08, lockW * 0.08);

    // The text column starts 14 px right of the lock body and leaves 4 px at the top, bottom and
    // right.
    const QRectF text(body.right() + 14, 4, size.width() - body.right() - 18, size.height() - 8);
    p.setPen(QColor(0x10, 0x2A, 0x60));
    // The title uses 16% of the height inside the top 26% band, and the line uses 8.5% in the 36%
    // below it. At 200 px high these are 32 px and 17 px.
    p.setFont(sans(static_cast<int>(size.height() * 0.16), true));
    const QRectF titleRect(text.left(), text.top(), text.width(), size.height() * 0.26);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setFont(sans(static_cast<int>(size.height() * 0.085), false));
    const QRectF lineRect(text.left(), titleRect.bottom() + 2, text.width(), size.height() * 0.36);
    p.drawText(lineRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
    if (!redLine.isEmpty()) {
        p.setPen(QColor(0xCC, 0x00, 0x00));
        p.setFont(sans(static_cast<int>(size.height() * 0.08), true));
        // The red line spans the whole width, lock included, and starts 4 px below the line's
        // band.
        p.drawText(QRectF(4, lineRect.bottom() + 4, size.width() - 8, size.height() - lineRect.bottom() - 6),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, redLine);
    }
    return pm;
}

QPixmap carPlaceholder(QSize size) {
    QPixmap pm(size);
    // The ground is opaque white, not transparent, so the placeholder looks the same on any
    // background.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width() * 0.6, h = size.height() * 0.6;
    // The car takes 60% of each side and is centred, then raised by 5% of the height to leave room
    // for the caption, which occupies the band from 78% of the height to 98%.
    drawCar(p, QRectF((size.width() - w) / 2, (size.height() - h) / 2 - size.height() * 0.05, w, h),
            QColor(0xE6, 0xEC, 0xF2), QColor(0x9A, 0xA8, 0xB6));
    p.setPen(QColor(0x9A, 0xA8, 0xB6));
    // The caption is a twelfth of the height, but never under 9 px.
    p.setFont(sans(std::max(9, size.height() / 12), true));
    p.drawText(QRectF(0, size.height() * 0.78, size.width(), size.height() * 0.2), Qt::AlignCenter,
               QStringLiteral("Nessuna foto"));
    return pm;
}

QPixmap car(QSize size, QColor body) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The car fills the whole pixmap, outlined in a much darker shade of its own body colour.
    drawCar(p, QRectF(QPointF(0, 0), size), body, body.darker(250));
    return pm;
}

QPixmap programIcon(QSize size) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xE0, 0x30, 0x30));
    g.setColorAt(1, QColor(0x90, 0x10, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The corner radius is a fifth of each side, the same proportion as the glyph plates; the car
    // sits in the middle 80% by 60%.
    p.drawRoundedRect(QRectF(QPointF(0, 0), size), size.width() / 5.0, size.height() / 5.0);
    drawCar(p, QRectF(size.width() * 0.1, size.height() * 0.2, size.width() * 0.8, size.height() * 0.6), Qt::white,
            QColor(0x50, 0x10, 0x10));
    return pm;
}

} // namespace art
