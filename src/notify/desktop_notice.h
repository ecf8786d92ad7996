#pragma once

#include <QObject>
#include <QString>

#include <optional>

// One notice through the desktop's notification service (org.freedesktop.Notifications on the
// session bus), with the action that opens the program.
class DesktopNotice : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kOpenAction = "open";

    // The notice's id; nullopt, with the reason in `error`, when no service took it (no session
    // bus, no notification daemon).
    std::optional<uint> show(const QString& summary, const QString& body, QString* error = nullptr);

    enum class Answer { Open, Closed, NoAnswer };
    // Until the user picks the action or the notice goes away, at most `timeoutMs`.
    Answer waitForAnswer(uint id, int timeoutMs);

signals:
    void answered();

private slots:
    // QtDBus delivers bus signals only to slots named by their signature.
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    uint m_waitingFor = 0;
    Answer m_answer = Answer::NoAnswer;
};
