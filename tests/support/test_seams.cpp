/*
 * Prints to PDF files instead of printers: each accepted print, each preview and each further
 * document gets its own numbered file in the folder, and every one is logged in jobs.
 */
#include "support/test_seams.h"

#include <QPrinter>

QString PdfPrinting::nextPdf() {
    // The counter rises before use, so the first file is job-1.pdf.
    return m_folder + QStringLiteral("/job-%1.pdf").arg(++m_counter);
}

bool PdfPrinting::choosePrinter(QPrinter& printer, QWidget*) {
    // An empty answer queue accepts; a declined job is still logged, with no PDF and the copy
    // count that was proposed.
    const bool accept = printAnswers.isEmpty() ? true : printAnswers.dequeue();
    Job job{QStringLiteral("print"), printer.docName(), {}, printer.copyCount()};
    if (accept) {
        job.pdf = nextPdf();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job.pdf);
        if (copiesInDialog)
            printer.setCopyCount(*copiesInDialog);
        job.copies = printer.copyCount();
    }
    jobs.append(job);
    return accept;
}

void PdfPrinting::preview(QWidget*, const QString& title, const std::function<void(QPrinter&)>& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    Job job{QStringLiteral("preview"), title, nextPdf(), 1};
    printer.setOutputFileName(job.pdf);
    // The job is logged only after render returns, so jobs lists previews in the order they
    // finished.
    render(printer);
    jobs.append(job);
}

void PdfPrinting::nextDocument(QPrinter& printer) {
    Job job{QStringLiteral("print"), printer.docName(), nextPdf(), printer.copyCount()};
    printer.setOutputFileName(job.pdf);
    jobs.append(job);
}
