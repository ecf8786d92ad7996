// Developer tool: opens one area screen as the user would reach it and saves a picture of it.
// Usage: screen_shot DATA_DIR SCREEN_NAME OUT.png [login]   (works with QT_QPA_PLATFORM=offscreen)
// SCREEN_NAME frmPromemoriaScadenze shows the deadline reminder over the main menu, frmBackup the
// backup screen, frmAvvisi the notice settings, frmManutenzione the maintenance plan of the first
// card, frmManutenzioniInScadenza the list of maintenance falling due, frmScheda the first card,
// frmStatoVeicolo the first card's sold or scrapped dialog, frmSituazione everything due and unpaid.
// With "login" the main menu is reached as after a correct password, and a message box it shows is
// pictured instead.
#include "alerts/due_alert_screen.h"
#include "app/app_context.h"
#include "app/formats.h"
#include "backup/backup_screen.h"
#include "deadlines/deadline_menu_screen.h"
#include "login/password_screen.h"
#include "notify/notice_settings_screen.h"
#include "program/desktop_seams.h"
#include "program/program.h"
#include "ui/area_screen.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    formats::applyProcessWide();
    if (argc < 4) {
        std::fprintf(stderr, "usage: screen_shot DATA_DIR SCREEN_NAME OUT.png\n");
        return 2;
    }
    SystemClock clock;
    DesktopSeams seams(clock);
    AppContext ctx = seams.contextFor(QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/');
    Program program(ctx);
    program.start();
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (name == QLatin1String("frmPromemoriaScadenze")) {
        AreaScreen* menu = program.screens().area(QStringLiteral("frmAvvio"));
        program.screens().area(QStringLiteral("frmPassword"))->goTo(QStringLiteral("frmAvvio"));
        alerts::remindOnEntering(ctx, menu);
        QTimer::singleShot(300, &app, [menu, name, out] {
            if (auto* alert = menu->findChild<QWidget*>(name))
                alert->grab().save(out);
            QCoreApplication::exit(0);
        });
        return app.exec();
    }
    const bool backupScreen = name == QLatin1String("frmBackup");
    const bool noticeScreen = name == QLatin1String("frmAvvisi");
    const bool planScreen = name == QLatin1String("frmManutenzione");
    const bool dueScreen = name == QLatin1String("frmManutenzioniInScadenza");
    const bool lifeDialog = name == QLatin1String("frmStatoVeicolo");
    const bool firstCard = name == QLatin1String("frmScheda") || lifeDialog;
    const bool situationScreen = name == QLatin1String("frmSituazione");
    AreaScreen* target = program.screens().area(backupScreen || noticeScreen || situationScreen
                                                    ? QStringLiteral("frmAvvio")
                                                : planScreen || firstCard ? QStringLiteral("frmAutoparco")
                                                : dueScreen               ? QStringLiteral("frmMenuScadenze")
                                                                          : name);
    if (!target) {
        std::fprintf(stderr, "no area screen %s\n", argv[2]);
        return 1;
    }
    auto* password = static_cast<PasswordScreen*>(program.screens().area(QStringLiteral("frmPassword")));
    if (target != password)
        password->goTo(target->objectName());
    target->resize(1366, 768);
    QWidget* shown = target;
    if (backupScreen)
        shown = BackupScreen::open(ctx, target, program.backups());
    if (planScreen) {
        QMetaObject::invokeMethod(target->findChild<QWidget*>(QStringLiteral("cmdPrimo")), "click");
        QMetaObject::invokeMethod(target->findChild<QWidget*>(QStringLiteral("btnManutenzione")), "click");
    }
    if (firstCard)
        QMetaObject::invokeMethod(target->findChild<QWidget*>(QStringLiteral("cmdPrimo")), "click");
    if (lifeDialog)
        QMetaObject::invokeMethod(target->findChild<QWidget*>(QStringLiteral("btnDismissione")), "click");
    if (situationScreen)
        QMetaObject::invokeMethod(target->findChild<QWidget*>(QStringLiteral("btnSituazione")), "click");
    if (dueScreen)
        emit static_cast<DeadlineMenuScreen*>(target)->maintenanceListRequested();
    if (noticeScreen)
        shown = NoticeSettingsScreen::open(ctx, target);
    if (argc > 4 && QByteArray(argv[4]) == "login")
        QTimer::singleShot(0, password, &PasswordScreen::accepted);
    QTimer::singleShot(1500, &app, [shown, out] {
        QWidget* box = QApplication::activeModalWidget();
        (box && box != shown ? box : shown)->grab().save(out);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
