#pragma once

#include <QWidget>

struct AppContext;
class QLabel;

// A way to point the program at another data folder (a shared network folder, say) or at a
// PostgreSQL database without a terminal: shows where the fleet is and lets the user pick another
// place, which is checked (a database is reached), given the delivered `seededFile` (the password
// store) when a folder has none, and remembered for this user. A database's password is never
// asked for nor kept: it is PostgreSQL's business (~/.pgpass, PGPASSWORD, service files).
class DataFolderChoice : public QWidget {
    Q_OBJECT
public:
    DataFolderChoice(AppContext& ctx, const QString& seededFile, QWidget* parent);

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();
    void chooseDatabase();
    void showFolder();

    AppContext& m_ctx;
    QString m_seededFile;
    QLabel* m_folder;
};
