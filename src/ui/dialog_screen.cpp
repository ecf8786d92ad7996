#include "ui/dialog_screen.h"

#include "ui/window_growth.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScreen>

DialogScreen::DialogScreen(AppContext& ctx, QWidget* opener, const QString& name, const QString& caption, Window window,
                           QSize fixedSize)
    : QDialog(opener), m_ctx(ctx), m_window(window) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    if (window == Window::FixedCentred) {
        if (fixedSize.isValid())
            setFixedSize(fixedSize);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    } else {
        setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    }
}

void DialogScreen::present() {
    if (m_window == Window::Maximised) {
        showMaximized();
    } else {
        // Centred on the screen itself: a maximised opener may not have its final size yet when a
        // dialog opens with it (the reminder at start), and centring on it then means top left.
        const QWidget* opener = parentWidget();
        if (const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() -
                 QPoint(testAttribute(Qt::WA_Resized) ? width() / 2 : sizeHint().width() / 2,
                        testAttribute(Qt::WA_Resized) ? height() / 2 : sizeHint().height() / 2));
        show();
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) // no stacking there
        raise();
    activateWindow();
}

void DialogScreen::letListGrow(QWidget* list) {
    growWithWindow(this, list);
    if (m_window == Window::FixedCentred)
        setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
}

void DialogScreen::setGradient(QColor top, QColor bottom) {
    m_top = top;
    m_bottom = bottom;
    update();
}

void DialogScreen::paintEvent(QPaintEvent* event) {
    if (!m_top.isValid()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(rect(), gradient);
}

void DialogScreen::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Not every window manager gives the keyboard back to the window underneath (after a
    // message over a closing dialog, none had it); the opener takes it back itself.
    if (event->spontaneous())
        return;
    if (QWidget* opener = parentWidget(); opener && opener->window()->isVisible())
        opener->window()->activateWindow();
}
