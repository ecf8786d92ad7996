/*
 * Builds the windowed program. Program owns the screen set, publishes it through ctx.screens
 * before any screen is constructed, creates and registers the screens, and wires the signals that
 * cross features. start() repairs an interrupted restore, shows the login screen and reports
 * problems over it once the event loop runs. Logging in hands the main menu to the backup runner
 * and shows the due reminders.
 */
#include "program/program.h"

#include "alerts/due_alert_screen.h"
#include "analysis/stats_screen.h"
#include "analysis/summary_selection_screen.h"
#include "app/app_context.h"
#include "backup/backup_runner.h"
#include "backup/restore_journal.h"
#include "costs/cost_menu_screen.h"
#include "costs/cost_screen.h"
#include "deadlines/deadline_menu_screen.h"
#include "login/change_password_screen.h"
#include "login/password_screen.h"
#include "program/feature_wiring.h"
#include "program/history_wiring.h"
#include "program/main_menu_screen.h"
#include "program/vehicle_logs_wiring.h"
#include "ui/area_screen.h"
#include "ui/busy_files.h"
#include "ui/data_folder_notice.h"
#include "ui/keyboard_habits.h"
#include "vehicles/vehicle_card_screen.h"

#include <QTimer>

Program::Program(AppContext& ctx)
    : m_ctx(ctx), m_backups(std::make_unique<BackupRunner>(ctx)), m_keyboard(std::make_unique<KeyboardHabits>()) {
    ctx.screens = &m_screens;
    busy_files::showWaitsWithCursor();
    auto* login = new PasswordScreen(ctx);
    auto* mainMenu = new MainMenuScreen(ctx, *m_backups);
    m_screens.add(login);
    m_screens.add(mainMenu);
    m_screens.add(new ChangePasswordScreen(ctx));
    auto* card = new VehicleCardScreen(ctx);
    auto* deadlineMenu = new DeadlineMenuScreen(ctx);
    auto* costs = new CostScreen(ctx);
    m_screens.add(card);
    m_screens.add(deadlineMenu);
    m_screens.add(new CostMenuScreen(ctx));
    m_screens.add(costs);
    m_screens.add(new SummarySelectionScreen(ctx));
    m_screens.add(new StatsScreen(ctx));
    feature_wiring::wire(ctx, card, costs, deadlineMenu);

    wireVehicleLogs(ctx, card, deadlineMenu);
    wireVehicleHistory(ctx, card);

    // The main menu is the context, so the handler goes with it. The backup runner is told of the
    // login before the reminders are shown.
    QObject::connect(login, &PasswordScreen::accepted, mainMenu, [this, &ctx, mainMenu] {
        m_backups->atLogin(mainMenu);
        alerts::remindOnEntering(ctx, mainMenu);
    });
}

Program::~Program() = default;

void Program::start() {
    // The repair runs before any screen is shown; a value in the optional is reported later as an
    // error notice.
    const std::optional<QString> unrepaired = backup::repairInterruptedRestore(m_ctx.programDir);
    m_screens.show(QStringLiteral("frmPassword"));
    // Told over the login screen once it is up, before the user types a password for nothing.
    QWidget* login = m_screens.area(QStringLiteral("frmPassword"));
    QTimer::singleShot(0, login, [this, login, unrepaired] {
        // A data folder problem comes first: the restore message appears only when
        // tellDataFolderProblem reported none.
        if (!tellDataFolderProblem(m_ctx, login) && unrepaired)
            m_ctx.dialogs->notice(login, NoticeKind::Error, QStringLiteral("Attenzione: %1.").arg(*unrepaired));
    });
}
