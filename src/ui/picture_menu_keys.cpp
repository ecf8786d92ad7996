/*
 * Gives each picture button strong focus and a yellow focus frame, then chains their tab order in
 * list order.
 */
#include "ui/picture_menu_keys.h"

#include "ui/focus_frame.h"

#include <QPushButton>

void reachByKeyboard(const QList<QPushButton*>& order) {
    for (QPushButton* button : order) {
        button->setFocusPolicy(Qt::StrongFocus);
        addFocusFrame(button)->setObjectName(QStringLiteral("eff") + button->objectName().mid(3));
    }
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}
