/*
 * Makers of the fixed-position child controls that screens are built from. Each maker creates the
 * widget under `parent`, which then owns and deletes it as Qt does for children, names it, puts it
 * at its place and applies its look. Colours go through the widget's palette, never through style
 * sheets, except for the picture button, which must lose its frame. `glyphButton` and `statusLine`
 * are built on `pictureButton` and `label`.
 */
#include "ui/screen_parts.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QPushButton>

namespace screen_parts {

namespace {

// Returns the same pointer with its own type, so a maker can go on with QLabel or QPushButton
// calls after naming and placing it.
template <class W> W* placed(W* w, const QString& name, const QRect& place) {
    w->setObjectName(name);
    w->setGeometry(place);
    return w;
}

// `palette()` hands back a copy: one role is changed in it, and the copy is set back, leaving
// every other role as it was.
void paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

} // namespace

QWidget* box(QWidget* parent, const QString& name, const QRect& place, const QColor& fill) {
    auto* w = placed(new QWidget(parent), name, place);
    // A plain QWidget does not paint its Window role on its own; without this the fill colour
    // would never show.
    w->setAutoFillBackground(true);
    paint(w, QPalette::Window, fill);
    return w;
}

QLabel* label(QWidget* parent, const QString& name, const QRect& place, const QString& text, const TextLook& look) {
    auto* l = placed(new QLabel(text, parent), name, place);
    l->setFont(look.font);
    l->setAlignment(look.align);
    l->setWordWrap(look.wrap);
    // Invalid colours are the "not given" case of TextLook: a label given none keeps the text
    // colour and the background it inherits.
    if (look.colour.isValid())
        paint(l, QPalette::WindowText, look.colour);
    if (look.fill.isValid()) {
        l->setAutoFillBackground(true);
        paint(l, QPalette::Window, look.fill);
    }
    return l;
}

QLabel* picture(QWidget* parent, const QString& name, const QRect& place, const QPixmap& picture) {
    auto* l = placed(new QLabel(parent), name, place);
    l->setPixmap(picture);
    return l;
}

QLabel* hiddenLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->hide();
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QRect& place, const QString& text, const QFont& font) {
    auto* b = placed(new QPushButton(text, parent), name, place);
    b->setCursor(Qt::PointingHandCursor);
    // A default QFont means no font was given, so Verdana bold 10 is used. A caller that passes
    // QFont() on purpose also gets Verdana.
    b->setFont(font == QFont() ? fonts::verdana(10, QFont::Bold) : font);
    return b;
}

QPushButton* dialogButton(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    auto* b = placed(new QPushButton(text, parent), name, place);
    // With auto-default on, a focused button in a dialog becomes the default one, and Return in a
    // field would press it.
    b->setAutoDefault(false);
    return b;
}

QPushButton* pictureButton(QWidget* parent, const QString& name, const QRect& place, const QPixmap& picture,
                           const QString& accessibleName) {
    auto* b = placed(new QPushButton(parent), name, place);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The button is never reached with Tab; a picture button gets into the focus chain only where
    // a screen adds it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(QIcon(picture));
    // The icon is as large as the button, so the pixmap fills its whole place, e.g. a 40x40 place
    // shows a 40x40 picture.
    b->setIconSize(place.size());
    b->setAccessibleName(accessibleName);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    return b;
}

QPushButton* glyphButton(QWidget* parent, const QString& name, const QRect& place, art::Glyph glyph,
                         const QString& accessibleName) {
    // The glyph is drawn at the button's own size, so it is never scaled after drawing.
    return pictureButton(parent, name, place, art::glyph(place.size(), glyph), accessibleName);
}

QLabel* statusLine(QWidget* parent, const QRect& place, const QString& text, const QColor& fill) {
    auto* line = label(parent, QStringLiteral("panInfo"), place, text,
                       {QFont(QStringLiteral("Tahoma"), 12), Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false, fill});
    // The text starts 12 px in from the strip's left edge instead of touching it.
    line->setIndent(12);
    return line;
}

} // namespace screen_parts
