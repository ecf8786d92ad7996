#include "ui/window_growth.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

enum class Follow { Stay, Half, Whole, Grow };

struct Placed {
    QPointer<QWidget> widget;
    QRect first; // in the window's coordinates
    Follow across = Follow::Stay;
    Follow down = Follow::Stay;
};

// Only plain panels are walked into: the parts of lists, fields and buttons are laid out by them.
bool isPanel(const QWidget* w) {
    return w->metaObject() == &QWidget::staticMetaObject;
}

bool holdsPicture(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->pixmap().isNull();
}

bool isCaption(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->pixmap().isNull() && !label->text().isEmpty();
}

Follow acrossOf(const QWidget* w, const QRect& r, const QRect& growing) {
    if (r.left() <= growing.left() && r.right() >= growing.right())
        return holdsPicture(w) ? Follow::Half : Follow::Grow;
    // A wide field across the middle (the search text) widens with the list: kept to the middle,
    // it would leave an empty band beside it, where a magnifier that follows the focus shows nothing.
    const int middle = growing.center().x();
    if (!holdsPicture(w) && r.width() * 2 > growing.width() && r.left() < middle && r.right() > middle)
        return Follow::Grow;
    if (r.left() <= growing.left() && r.right() < growing.left() + growing.width() / 3)
        return Follow::Stay;
    if (r.right() >= growing.right() && r.left() > growing.left() + growing.width() * 2 / 3)
        return Follow::Whole;
    return Follow::Half;
}

Follow downOf(const QRect& r, const QRect& growing) {
    if (r.top() <= growing.top() && r.bottom() >= growing.bottom())
        return Follow::Grow;
    if (r.top() > growing.bottom())
        return Follow::Whole;
    return Follow::Stay;
}

// Where a side of `first` goes when the window gained `gained` along it: [start, end).
std::pair<int, int> followed(Follow how, int start, int end, int gained) {
    switch (how) {
    case Follow::Stay:
        return {start, end};
    case Follow::Half:
        return {start + gained / 2, end + gained / 2};
    case Follow::Whole:
        return {start + gained, end + gained};
    case Follow::Grow:
        return {start, end + gained};
    }
    return {start, end};
}

class WindowGrowth : public QObject {
public:
    WindowGrowth(QWidget* window, QWidget* growing) : QObject(window), m_window(window), m_size(window->size()) {
        const QRect list(growing->mapTo(window, QPoint(0, 0)), growing->size());
        collect(window, growing, list);
        keepRowsTogether();
        window->setMinimumSize(m_size);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Resize)
            follow();
        return false;
    }

private:
    void collect(QWidget* parent, QWidget* growing, const QRect& list) {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isWindow())
                continue;
            const QRect first(w->mapTo(m_window, QPoint(0, 0)), w->size());
            m_placed.push_back({w, first, acrossOf(w, first, list), downOf(first, list)});
            if (w != growing && isPanel(w))
                collect(w, growing, list);
        }
    }

    static bool sameRow(const Placed& a, const Placed& b) {
        return a.first.bottom() >= b.first.top() && a.first.top() <= b.first.bottom();
    }

    // What sits beside a widening control in its row keeps to its side of it (a field's button),
    // and a value right after its caption stays with it.
    void keepRowsTogether() {
        constexpr int kCaptionGap = 12;
        for (Placed& p : m_placed) {
            if (p.across != Follow::Half)
                continue;
            for (const Placed& other : m_placed) {
                // Only controls of one panel make a row: the other pages of the window do not count.
                if (!other.widget || other.widget->isHidden() ||
                    other.widget->parentWidget() != p.widget->parentWidget() || !sameRow(p, other))
                    continue;
                if (other.across == Follow::Grow && p.first.left() > other.first.right())
                    p.across = Follow::Whole;
                else if (other.across == Follow::Grow && p.first.right() < other.first.left())
                    p.across = Follow::Stay;
                else if (other.across == Follow::Stay && isCaption(other.widget) &&
                         p.first.left() > other.first.right() && p.first.left() - other.first.right() <= kCaptionGap)
                    p.across = Follow::Stay;
            }
        }
    }

    QRect placeNow(const Placed& p, QSize gained) const {
        const auto [left, right] = followed(p.across, p.first.left(), p.first.left() + p.first.width(), gained.width());
        const auto [top, bottom] = followed(p.down, p.first.top(), p.first.top() + p.first.height(), gained.height());
        return QRect(left, top, right - left, bottom - top);
    }

    void follow() {
        const QSize gained = (m_window->size() - m_size).expandedTo(QSize(0, 0));
        // Parents come before their children, so a child's place is taken in its parent's new place.
        std::vector<std::pair<QWidget*, QRect>> now;
        for (const Placed& p : m_placed) {
            if (!p.widget)
                continue;
            QRect r = placeNow(p, gained);
            for (const auto& [w, place] : now)
                if (w == p.widget->parentWidget())
                    r.translate(-place.topLeft());
            now.emplace_back(p.widget, placeNow(p, gained));
            p.widget->setGeometry(r);
        }
    }

    QWidget* m_window;
    QSize m_size;
    std::vector<Placed> m_placed;
};

} // namespace

void growWithWindow(QWidget* window, QWidget* growing) {
    new WindowGrowth(window, growing);
}
