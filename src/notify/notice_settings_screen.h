#pragma once

#include "ui/dialog_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct MailSettings;

// frmAvvisi: the deadlines reaching the user with the program closed, on the desktop and by mail.
class NoticeSettingsScreen : public DialogScreen {
    Q_OBJECT
public:
    static NoticeSettingsScreen* open(AppContext& ctx, QWidget* opener);

    bool isSending() const { return m_sending; }

signals:
    void testSent(); // the test message went, or its failure was told

private:
    NoticeSettingsScreen(AppContext& ctx, QWidget* opener);

    void switchNotices(bool on);
    void save();
    void sendTest();
    // The settings as typed; the problem with them told when there is one.
    std::optional<MailSettings> typedSettings();

    QCheckBox* m_switch = nullptr;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QComboBox* m_security = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_sender = nullptr;
    QLineEdit* m_recipients = nullptr;
    QPushButton* m_testButton = nullptr;
    QLabel* m_info = nullptr;
    bool m_sending = false;
};
