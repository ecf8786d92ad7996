/*
 * Sends one desktop notification over the session D-Bus and waits for what the user does with it.
 * show() subscribes to the service's ActionInvoked and NotificationClosed signals, asks whether
 * bodies are read as markup, and sends Notify, returning the id the service gives. waitForAnswer()
 * then runs a local event loop until a matching signal arrives or the time runs out. The two slots
 * compare the id with m_waitingFor, set m_answer and emit answered(), which ends the loop.
 */
#include "notify/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

std::optional<uint> DesktopNotice::show(const QString& summary, const QString& body, QString* error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("nessuna sessione D-Bus");
        return std::nullopt;
    }
    // Listening before the call: a daemon may answer at once.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));

    // A daemon that reads the body as markup would take "&" or "<" in a plate or an item's name
    // for a tag, and show nothing or the wrong text.
    const QDBusMessage capabilities = bus.call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")), QDBus::Block,
        25000);
    // Without a usable reply the body is sent as plain text.
    const bool markup = capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty() &&
                        capabilities.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Actions are key/label pairs. "default" is the key the notification spec uses for a click on
    // the notice itself, so either way the answer is Open.
    const QStringList actions{QLatin1String(kOpenAction), QStringLiteral("Apri Vestrano"), QStringLiteral("default"),
                              QStringLiteral("Apri Vestrano")};
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("it.vestrano.Vestrano"));
    // In the notification spec, urgency 1 is normal.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    // Notify's arguments in order: app name, id to replace (0 for a new notice), icon, summary,
    // body, actions, hints, and expiry (-1 for the server's default).
    call << QStringLiteral("Vestrano") << uint(0) << QStringLiteral("it.vestrano.Vestrano") << summary
         << (markup ? body.toHtmlEscaped() : body) << actions << hints << int(-1);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 25000);
    // A failed or empty reply reports the error message, or the error name when there is no
    // message.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return std::nullopt;
    }
    return reply.arguments().constFirst().toUInt();
}

DesktopNotice::Answer DesktopNotice::waitForAnswer(uint id, int timeoutMs) {
    // Only signals for this id count. m_waitingFor goes back to 0 afterwards, so signals arriving
    // after the wait are dropped.
    m_waitingFor = id;
    m_answer = Answer::NoAnswer;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(this, &DesktopNotice::answered, &loop, &QEventLoop::quit);
    loop.exec();
    m_waitingFor = 0;
    return m_answer;
}

void DesktopNotice::onActionInvoked(uint id, const QString& action) {
    // Any other action key is ignored and the wait goes on.
    if (id != m_waitingFor || (action != QLatin1String(kOpenAction) && action != QLatin1String("default")))
        return;
    m_answer = Answer::Open;
    emit answered();
}

void DesktopNotice::onClosed(uint id, uint) {
    // A close that follows the action is ignored, so the answer stays Open.
    if (id != m_waitingFor || m_answer == Answer::Open)
        return;
    m_answer = Answer::Closed;
    emit answered();
}
