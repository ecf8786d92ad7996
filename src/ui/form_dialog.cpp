/*
 * Builds the common parts of small form dialogs: a fixed window whose height follows from the
 * panel height, a white panel inset by a margin, captioned line edits with focus frames, and a
 * foot of two buttons with an F1 shortcut and a status line of hints. addFoot places its parts
 * from the panel's height and the window's height, so it relies on the constructor having sized
 * both. Refused values are reported through warn, which goes through the application's dialogs.
 */
#include "ui/form_dialog.h"

#include "app/app_context.h"
#include "ui/artwork.h"
#include "ui/focus_frame.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"
#include "ui/status_hints.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int kWidth = 560;
constexpr int kMargin = 14;
constexpr int kFootGap = 12; // between the panel and the buttons
constexpr int kButtonHeight = 32;
constexpr int kStatusHeight = 28;

// The window stacks the top margin, the panel, the gap, the button row, 10 pixels and the status
// line; a panel 200 tall gives 14+200+12+32+10+28 = 296.
int windowHeight(int panelHeight) {
    return kMargin + panelHeight + kFootGap + kButtonHeight + 10 + kStatusHeight;
}

} // namespace

FormDialog::FormDialog(AppContext& ctx, QWidget* opener, const QString& name, const QString& caption, int panelHeight)
    : DialogScreen(ctx, opener, name, caption, Window::FixedCentred, QSize(kWidth, windowHeight(panelHeight))) {
    setGradient(QColor(0x46, 0x82, 0xB4));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panContainer"));
    // The panel is inset by the margin on both sides: 560 − 2×14 = 532 wide.
    m_panel->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, panelHeight);
    screen_parts::box(m_panel, QStringLiteral("shpSfondo"), QRect(QPoint(0, 0), m_panel->size()), Qt::white);
}

void FormDialog::addHeading(const QString& text, QColor colour) {
    screen_parts::picture(m_panel, QStringLiteral("icoTitolo"), QRect(16, 12, 500, 26),
                          art::strip(QSize(500, 26), text, colour));
}

QLineEdit* FormDialog::addField(const char* name, const QString& caption, QRect place, QColor captionColour) {
    // The caption stands 18 pixels above the field and is 17 tall, so a field placed less than 18
    // pixels from the panel's top has its caption cut off.
    screen_parts::label(m_panel, {}, QRect(place.x(), place.y() - 18, place.width(), 17), caption,
                        {fonts::verdana(9), captionColour});
    auto* edit = new QLineEdit(m_panel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(fonts::verdana(11, QFont::Bold));
    edit->setGeometry(place);
    // A margin of 4 makes the yellow frame 4 pixels larger than the field on every side.
    addFocusFrame(edit, 4);
    return edit;
}

FormDialog::Foot FormDialog::addFoot(const FootButton& cancel, const FootButton& confirm,
                                     std::function<void()> onConfirm, std::function<void()> help) {
    // The buttons stand just under the panel: a panel 200 tall puts their top at 14 + 200 + 12 =
    // 226.
    const int top = kMargin + m_panel->height() + kFootGap;
    auto* cancelButton = screen_parts::dialogButton(this, QString::fromLatin1(cancel.name),
                                                    QRect(kMargin, top, cancel.width, kButtonHeight), cancel.text);
    // The confirm button is right-aligned: x = 560 − 14 − width, so the default width of 161 gives
    // 385.
    auto* confirmButton = screen_parts::dialogButton(
        this, QString::fromLatin1(confirm.name),
        QRect(kWidth - kMargin - confirm.width, top, confirm.width, kButtonHeight), confirm.text);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(confirmButton, &QPushButton::clicked, this, std::move(onConfirm));
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, std::move(help));

    // The status line takes the last 28 pixels of the height set in the constructor through
    // windowHeight.
    auto* hints = new StatusHints(screen_parts::statusLine(this,
                                                           QRect(0, height() - kStatusHeight, kWidth, kStatusHeight),
                                                           {}, QColor(0x6A, 0x5A, 0xCD)),
                                  this);
    // Both the window and the panel are registered as backgrounds for the hints.
    hints->addBackground(this);
    hints->addBackground(m_panel);
    hints->add(confirmButton, confirm.hint);
    hints->add(cancelButton, cancel.hint);
    return {cancelButton, confirmButton};
}

void FormDialog::warn(const QString& warning) {
    m_ctx.dialogs->notice(this, NoticeKind::Warning, warning);
}
