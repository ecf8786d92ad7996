/*
 * Builds the record tool bar from the screen's own tools placed around the shared browse group,
 * laying the buttons out left to right on the panel and binding each tool's key. Each key is a
 * window shortcut on the screen that clicks its button only while no modal widget is active. A
 * filter on the whole application stops those keys from reaching text fields first, so the
 * shortcut receives them. keyName gives the key names shown in the tooltips.
 */
#include "ui/record_tool_bar.h"
#include "ui/fonts.h"

#include "ui/screen_parts.h"
#include "ui/status_hints.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <vector>

namespace {

// Text fields claim some keys for themselves (Ctrl+Home, Ctrl+End); on a record screen the tool
// bar's keys come first, wherever the keyboard is.
class ToolBarKeysFirst : public QObject {
public:
    // Parented to the screen, so it is destroyed with it, while the filter watches every object in
    // the application.
    explicit ToolBarKeysFirst(QWidget* screen) : QObject(screen), m_screen(screen) {
        QApplication::instance()->installEventFilter(this);
    }
    void add(QKeyCombination key) { m_keys.append(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        // Only widgets inside the screen's window are held back; the same keys in other windows
        // reach their fields as usual.
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Stopped here unaccepted, the key goes on to the screen's shortcuts.
        return widget && widget->window() == m_screen &&
               m_keys.contains(static_cast<QKeyEvent*>(event)->keyCombination());
    }

private:
    QWidget* m_screen;
    QList<QKeyCombination> m_keys;
};

// A key does what a click does, and only while no dialog holds the program.
void bindKey(QWidget* screen, QPushButton* button, QKeyCombination key) {
    auto* shortcut = new QShortcut(QKeySequence(key), screen);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (!QApplication::activeModalWidget() && button->isVisible() && button->isEnabled())
            button->click();
    });
}

// The shared browse group; its nameless entry marks where the record number label goes.
const RecordTool kBrowseTools[] = {
    {"cmdPrimo", art::Glyph::First, nullptr, "Prima scheda", "Visualizza la prima scheda in archivio.",
     Qt::CTRL | Qt::Key_Home},
    {"cmdIndietro", art::Glyph::Previous, nullptr, "Scheda precedente", "Visualizza la scheda precedente in archivio.",
     Qt::Key_PageUp},
    {nullptr, art::Glyph::Info, nullptr, nullptr, nullptr}, // the record number
    {"cmdAvanti", art::Glyph::Next, nullptr, "Scheda successiva", "Visualizza la scheda successiva in archivio.",
     Qt::Key_PageDown},
    {"cmdUltimo", art::Glyph::Last, nullptr, "Ultima scheda", "Visualizza l'ultima scheda in archivio.",
     Qt::CTRL | Qt::Key_End},
};

} // namespace

QString keyName(QKeyCombination key) {
    QString name;
    // Only Control is written out; for example, Ctrl+End becomes "Ctrl+Fine".
    if (key.keyboardModifiers() & Qt::ControlModifier)
        name += QStringLiteral("Ctrl+");
    switch (key.key()) {
    case Qt::Key_Home:
        return name + QStringLiteral("Inizio");
    case Qt::Key_End:
        return name + QStringLiteral("Fine");
    case Qt::Key_PageUp:
        return name + QStringLiteral("Pag Su");
    case Qt::Key_PageDown:
        return name + QStringLiteral("Pag Giù");
    case Qt::Key_Escape:
        return name + QStringLiteral("Esc");
    default:
        // Any other key uses Qt's portable text for the key alone, after the Ctrl+ prefix.
        return name + QKeySequence(key.key()).toString(QKeySequence::PortableText);
    }
}

QLabel* buildRecordToolBar(QWidget* screen, QWidget* panel, StatusHints* hints, const RecordToolBarPlace& place,
                           const RecordTools& tools) {
    hints->addBackground(screen_parts::box(panel, QStringLiteral("shpToolbar"), place.strip, Qt::white));
    QLabel* position = nullptr;
    auto* keysFirst = new ToolBarKeysFirst(screen);
    // The tools are joined as before, browse group, after; index before.size() is the first browse
    // tool, which takes browseGap, or index 0 when the screen has no tools before it.
    std::vector<RecordTool> all(tools.before.begin(), tools.before.end());
    all.insert(all.end(), std::begin(kBrowseTools), std::end(kBrowseTools));
    all[tools.before.size()].gapBefore = tools.browseGap;
    all.insert(all.end(), tools.after.begin(), tools.after.end());
    // x moves past each tool's gapBefore, then past the button plus 8 for a glyph or wideGap for
    // words; the label advances by positionAdvance instead. From firstX 10, two glyph buttons
    // stand at 10 and 58.
    int x = place.firstX;
    for (const RecordTool& t : all) {
        x += t.gapBefore;
        if (!t.name) {
            position = new QLabel(panel);
            position->setObjectName(QStringLiteral("lblPosizione"));
            position->setAlignment(Qt::AlignCenter);
            position->setFont(fonts::verdana(12, QFont::Bold));
            // The label stands at y 14 and is 36 tall, whatever positionAdvance moves x by.
            position->setGeometry(x, 14, place.positionWidth, 36);
            x += place.positionAdvance;
            continue;
        }
        const bool wide = t.words != nullptr;
        // Glyph buttons are 40x40 at y 12; buttons with words take place.wideSize at y 14.
        const QSize size = wide ? place.wideSize : QSize(40, 40);
        const QPixmap picture = wide ? art::buttonPicture(size, QString::fromLatin1(t.words))
                                     : art::glyph(size, t.glyph);
        const QString caption = QString::fromUtf8(t.caption);
        auto* button = screen_parts::pictureButton(panel, QString::fromLatin1(t.name),
                                                   QRect(QPoint(x, wide ? 14 : 12), size), picture, caption);
        hints->add(button, QString::fromUtf8(t.hint));
        // A glyph alone does not say what it does: every tool names itself when pointed at.
        button->setToolTip(caption);
        // A default QKeyCombination holds Qt::Key_unknown, so a tool without a key gets neither a
        // shortcut nor a key in its tooltip.
        if (t.key.key() != Qt::Key_unknown) {
            bindKey(screen, button, t.key);
            // The key is also added to the filter, so text fields on this screen cannot take it.
            keysFirst->add(t.key);
            button->setToolTip(caption + QStringLiteral(" (") + keyName(t.key) + u')');
        }
        x += size.width() + (wide ? place.wideGap : 8);
    }
    // The browse group always holds a nameless entry, so a label is always created.
    return position;
}
