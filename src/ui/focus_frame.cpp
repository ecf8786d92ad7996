/*
 * Creates a hidden yellow widget around an edit field, in the same parent and stacked beneath it,
 * plus a watcher owned by the field that shows the widget on focus in and hides it on focus out.
 * The field is marked with kOwnFocusFrame so that other focus marks leave it alone.
 */
#include "ui/focus_frame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class FocusFrameWatcher : public QObject {
public:
    FocusFrameWatcher(QWidget* field, QWidget* frame) : QObject(field), m_frame(frame) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_frame) // stacked under its field, the frame is destroyed first
            return false;
        if (event->type() == QEvent::FocusIn)
            m_frame->show();
        else if (event->type() == QEvent::FocusOut)
            m_frame->hide();
        // Returning false lets the field still handle every event itself, focus included.
        return false;
    }

private:
    QPointer<QWidget> m_frame;
};

} // namespace

QWidget* addFocusFrame(QWidget* field, int margin) {
    auto* frame = new QWidget(field->parentWidget());
    QString base = field->objectName();
    if (base.startsWith(QLatin1String("txt")) || base.startsWith(QLatin1String("cmb")))
        base = base.mid(3);
    frame->setObjectName(QStringLiteral("eff") + base);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QStringLiteral("background-color: yellow;"));
    // With the default margin of 3, a field at (10,20) sized 100x24 gets a frame at (7,17) sized
    // 106x30; the geometry is copied only once here.
    frame->setGeometry(field->geometry().adjusted(-margin, -margin, margin, margin));
    frame->stackUnder(field);
    frame->hide();
    field->setProperty(kOwnFocusFrame, true);
    new FocusFrameWatcher(field, frame);
    return frame;
}
