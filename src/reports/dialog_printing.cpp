/*
 * Implements printer choice with Qt's modal print dialog, and previews in a modal PreviewWindow.
 */
#include "reports/dialog_printing.h"

#include "reports/preview_window.h"

#include <QPrintDialog>
#include <QPrinter>

bool DialogPrinting::choosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void DialogPrinting::preview(QWidget* parent, const QString& title, const std::function<void(QPrinter&)>& render) {
    // The printer and the window live only for this call, and exec blocks until the window closes.
    QPrinter printer(QPrinter::HighResolution);
    PreviewWindow window(printer, *this, title, render, parent);
    window.exec();
}
