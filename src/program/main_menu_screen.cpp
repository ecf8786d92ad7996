/*
 * Builds the main menu on a panel laid out in absolute pixel coordinates: a title band, three
 * columns that each open one working area, and a bottom band of small buttons. The constructor
 * connects every button to its action and sets the keyboard order. onShow puts the focus on the
 * first area button, and closing the screen quits the program. Backup progress shows in the bottom
 * band by following BackupRunner's started, progressed and finished signals, so a backup running
 * in the background stays visible.
 */
#include "program/main_menu_screen.h"

#include "app/app_context.h"
#include "backup/backup_runner.h"
#include "backup/backup_screen.h"
#include "costs/cost_menu_screen.h"
#include "help/help_topics.h"
#include "notify/notice_settings_screen.h"
#include "program/situation_wiring.h"
#include "ui/artwork.h"
#include "ui/picture_menu_keys.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/screens.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

MainMenuScreen::MainMenuScreen(AppContext& ctx, BackupRunner& backups)
    : AreaScreen(ctx, QStringLiteral("frmAvvio"), QStringLiteral(" Vestrano 3.0"), Window::Maximised),
      m_backups(backups) {
    QWidget* panel = centredPanel(screen_sizes::kAreaPanel);

    screen_parts::box(panel, QStringLiteral("shpNomeApp"), QRect(8, 6, 978, 114), Qt::white);
    auto* info = screen_parts::glyphButton(panel, QStringLiteral("imgInfo"), QRect(20, 16, 30, 30), art::Glyph::Info,
                                           QStringLiteral("Informazioni sul programma"));
    screen_parts::picture(panel, QStringLiteral("icoTitoloApp"), QRect(287, 12, 420, 64),
                          art::words(QSize(420, 64), QStringLiteral("Vestrano 3.0"), QColor(0xD0, 0x10, 0x10), 52));
    screen_parts::picture(panel, QStringLiteral("icoApp"), QRect(712, 16, 56, 56), art::programIcon(QSize(56, 56)));
    auto* help = screen_parts::glyphButton(panel, QStringLiteral("imgGuida"), QRect(946, 16, 29, 28), art::Glyph::Help,
                                           QStringLiteral("Guida"));
    screen_parts::picture(
        panel, QStringLiteral("imgSottotitolo"), QRect(16, 90, 961, 22),
        art::words(QSize(961, 22),
                   QStringLiteral("Software per archiviare i mezzi del proprio parco auto e registrare le "
                                  "scadenze, le manutenzioni e i costi relativi a ciascun veicolo"),
                   QColor(0x20, 0x30, 0x60), 13, false));

    struct Column {
        const char* background;
        const char* tile;
        const char* button;
        art::Tile kind;
        const char* words;
    };
    // The columns and actions arrays are read with the same index, so the nth column opens the nth
    // action; both must stay three long to match the loop.
    const Column columns[] = {
        {"bkgApp06", "imgApp01", "btnApp01", art::Tile::Fleet, "PARCO AUTOMEZZI"},
        {"bkgApp08", "imgApp02", "btnApp02", art::Tile::Deadlines, "SCADENZE IMMINENTI"},
        {"bkgApp10", "imgApp03", "btnApp03", art::Tile::Costs, "COSTI SOSTENUTI"},
    };
    QList<QPushButton*> areaButtons;
    const std::function<void()> actions[] = {
        [this] { goTo(QStringLiteral("frmAutoparco")); },
        [this] { goTo(QStringLiteral("frmMenuScadenze")); },
        [this] { openCosts(); },
    };
    for (int i = 0; i < 3; ++i) {
        // Columns are 320 wide and placed 329 apart: i = 0, 1, 2 gives x = 8, 337, 666, which
        // leaves a 9-pixel gap and ends the last column at 986.
        const int x = 8 + i * 329;
        screen_parts::box(panel, QString::fromLatin1(columns[i].background), QRect(x, 128, 320, 480), Qt::white);
        const QString caption = QString::fromLatin1(columns[i].words);
        auto* tile = screen_parts::pictureButton(panel, QString::fromLatin1(columns[i].tile),
                                                 QRect(x + 11, 139, 298, 388),
                                                 art::tile(QSize(298, 388), columns[i].kind), caption);
        auto* button = screen_parts::pictureButton(
            panel, QString::fromLatin1(columns[i].button), QRect(x + 31, 545, 258, 45),
            art::buttonPicture(QSize(258, 45), QString::fromLatin1(columns[i].words)), caption);
        // The picture tile and the captioned button beneath it run the same action.
        connect(tile, &QPushButton::clicked, this, actions[i]);
        connect(button, &QPushButton::clicked, this, actions[i]);
        // Only the buttons, not the tiles, are collected for the keyboard order built below.
        areaButtons.append(button);
    }

    screen_parts::box(panel, QStringLiteral("shpCalce"), QRect(8, 616, 978, 70), Qt::white);
    auto* credits = screen_parts::glyphButton(panel, QStringLiteral("imgCrediti"), QRect(20, 652, 23, 22),
                                              art::Glyph::Credits, QStringLiteral("Riconoscimenti"));
    auto* site = screen_parts::pictureButton(panel, QStringLiteral("imgSito"), QRect(16, 624, 961, 22),
                                             art::words(QSize(961, 22),
                                                        QStringLiteral("Vestrano Software  -  www.vestrano.it"),
                                                        QColor(0x20, 0x40, 0x90), 13, true),
                                             QStringLiteral("Sito web di Vestrano Software"));
    auto* exit = screen_parts::glyphButton(panel, QStringLiteral("imgEsci"), QRect(958, 654, 17, 18), art::Glyph::Exit,
                                           QStringLiteral("Esci"));

    connect(info, &QPushButton::clicked, this, [this] { help::openAbout(m_ctx, this); });
    connect(credits, &QPushButton::clicked, this, [this] { help::openCredits(m_ctx, this); });
    connect(help, &QPushButton::clicked, this, [this] { help::openTopic(m_ctx, this, help::Topic::MainMenu); });
    // F1 clicks the help button, so the key and the mouse take the same path to the main menu's
    // help topic.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, help, &QPushButton::click);
    connect(site, &QPushButton::clicked, this, [this] { m_ctx.shell->open(QString::fromLatin1(kMakerWebAddress)); });
    connect(exit, &QPushButton::clicked, this, [this] { m_ctx.quit(); });
    auto* backup = addBackupControls(panel);
    // Beside the backup button, in the same quiet style: the deadlines told with the program closed.
    auto* notices = screen_parts::pictureButton(panel, QStringLiteral("btnAvvisi"), QRect(270, 650, 110, 26),
                                                art::buttonPicture(QSize(110, 26), QStringLiteral("AVVISI")),
                                                QStringLiteral("Avvisi delle scadenze"));
    connect(notices, &QPushButton::clicked, this, [this] { NoticeSettingsScreen::open(m_ctx, this); });
    // Everything due and unpaid at a glance, in the same row of quiet buttons.
    auto* situation = screen_parts::pictureButton(panel, QStringLiteral("btnSituazione"), QRect(390, 650, 150, 26),
                                                  art::buttonPicture(QSize(150, 26), QStringLiteral("SITUAZIONE")),
                                                  QStringLiteral("Situazione: scadenze e pagamenti da saldare"));
    connect(situation, &QPushButton::clicked, this, [this] { openSituation(m_ctx, this); });
    // constFirst needs a non-empty list; the loop always adds three buttons, so this is the fleet
    // column's button.
    m_firstArea = areaButtons.constFirst();
    // The keyboard visits the controls in this list's order: info, help, the three area buttons,
    // then credits, backup, notices, situation, site and exit.
    reachByKeyboard(QList<QPushButton*>{info, help} + areaButtons +
                    QList<QPushButton*>{credits, backup, notices, situation, site, exit});
}

void MainMenuScreen::onShow() {
    // Runs each time the screen is shown, so the focus goes back to the first column's button
    // every time.
    m_firstArea->setFocus(Qt::OtherFocusReason);
}

QPushButton* MainMenuScreen::addBackupControls(QWidget* panel) {
    auto* open = screen_parts::pictureButton(panel, QStringLiteral("btnBackup"), QRect(60, 650, 200, 26),
                                             art::buttonPicture(QSize(200, 26), QStringLiteral("BACKUP E RIPRISTINO")),
                                             QStringLiteral("Backup e ripristino"));
    connect(open, &QPushButton::clicked, this, [this] { BackupScreen::open(m_ctx, this, m_backups); });

    // The status label and the progress bar share the right part of the bottom band and stay
    // hidden until a job starts.
    QLabel* status = screen_parts::label(panel, QStringLiteral("lblBackup"), QRect(560, 650, 200, 26), {},
                                         {QFont(QStringLiteral("Tahoma"), 9), {}, Qt::AlignRight | Qt::AlignVCenter});
    auto* bar = new QProgressBar(panel);
    bar->setObjectName(QStringLiteral("barBackup"));
    bar->setGeometry(770, 654, 170, 18);
    // The range is 0 to 100, and progressed values are passed to setValue unchanged.
    bar->setRange(0, 100);
    status->hide();
    bar->hide();
    // Each start resets the bar to zero and writes the job's activity text before showing both, so
    // a new job never begins from the previous one's last value.
    connect(&m_backups, &BackupRunner::started, this, [status, bar](BackupRunner::Job job) {
        status->setText(BackupRunner::activityText(job));
        bar->setValue(0);
        status->show();
        bar->show();
    });
    connect(&m_backups, &BackupRunner::progressed, bar, &QProgressBar::setValue);
    // Finishing hides both, whatever the job was; the text and the value are reset on the next
    // start.
    connect(&m_backups, &BackupRunner::finished, this, [status, bar] {
        status->hide();
        bar->hide();
    });
    return open;
}

void MainMenuScreen::onClose() {
    // Closing the main menu ends the program through the context's quit function.
    m_ctx.quit();
}

void MainMenuScreen::openCosts() {
    // qobject_cast yields null when no area has that name or it is not a CostMenuScreen; then the
    // menu is just shown. The return-on-close request is made before goTo, and only on this path
    // from the main menu.
    if (auto* menu = qobject_cast<CostMenuScreen*>(m_ctx.screens->area(QStringLiteral("frmMenuCosti"))))
        menu->returnToMainMenuOnClose();
    goTo(QStringLiteral("frmMenuCosti"));
}
