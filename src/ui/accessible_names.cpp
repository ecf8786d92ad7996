#include "ui/accessible_names.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <limits>

namespace {

bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

QString captionText(const QLabel* label) {
    QString text = label->text().trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The caption nearest to the field: a label just above it that starts near its left edge, or
// one on its row that ends before it. Pictures and empty labels are no captions.
const QLabel* captionOf(const QWidget* field) {
    const QRect f = field->geometry();
    const QLabel* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QObject* child : field->parentWidget()->children()) {
        auto* label = qobject_cast<QLabel*>(child);
        if (!label || label->isHidden() || captionText(label).isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QRect l = label->geometry();
        int distance = std::numeric_limits<int>::max();
        if (l.bottom() <= f.top() + 2 && f.top() - l.bottom() <= 30 && std::abs(l.left() - f.left()) <= 24)
            distance = f.top() - l.bottom();
        else if (l.right() <= f.left() + 2 && f.left() - l.right() <= 60 && l.top() < f.bottom() &&
                 l.bottom() > f.top())
            distance = f.left() - l.right();
        if (distance < bestDistance) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void nameFieldsByCaption(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isField(w) || !w->accessibleName().isEmpty() || !w->parentWidget() || w->focusPolicy() == Qt::NoFocus)
            continue;
        // A combo box's own line edit is named through the combo box.
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        if (const QLabel* caption = captionOf(w))
            w->setAccessibleName(captionText(caption));
    }
    // A screen reader meets a combo box's line edit as a field of its own: it bears the same name.
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (QLineEdit* edit = combo->lineEdit(); edit && edit->accessibleName().isEmpty())
            edit->setAccessibleName(combo->accessibleName());
}
