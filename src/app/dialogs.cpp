#include "app/dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>

namespace {

const QString kBoxTitle = QStringLiteral("Vestrano 3.0");

// Qt's own file dialog sizes its columns for English: "Dimensione" and "Documento CSV" came out
// cut. Each time a folder is read its columns take the room their texts need (a native dialog
// has no such view, and is left alone).
void widenColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !files)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    });
}

// The chosen file or folder, or empty when the user cancelled.
QString chosen(QFileDialog& dialog) {
    widenColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void WidgetDialogs::notice(QWidget* parent, NoticeKind kind, const QString& text) {
    const QMessageBox::Icon icon = kind == NoticeKind::Warning ? QMessageBox::Warning
                                   : kind == NoticeKind::Error ? QMessageBox::Critical
                                                               : QMessageBox::Information;
    QMessageBox box(icon, kBoxTitle, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.exec();
}

bool WidgetDialogs::question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kBoxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

bool WidgetDialogs::questionDefaultNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kBoxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> WidgetDialogs::input(QWidget* parent, const QString& caption, const QString& prompt,
                                            const QString& initial) {
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    // Narrow as its one field would make it, the window cut its own title ("Numero copie da
    // st..."): the field widens the box to the title and the frame's icon and buttons beside it.
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(box.fontMetrics().horizontalAdvance(caption) + 120);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString WidgetDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

QString WidgetDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                const QString& proposedName, const QString& defaultExtension) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.selectFile(proposedName);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    return chosen(dialog);
}

QString WidgetDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& start) {
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return chosen(dialog);
}
