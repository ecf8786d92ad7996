/*
 * Sends a report to the printer or to the preview after adding today's date as its DATE variable,
 * and returns the result as an Outcome. Both take the report by value, so the added variable never
 * reaches the caller's copy.
 */
#include "reports/report_output.h"

#include "app/app_context.h"
#include "app/formats.h"
#include "reports/report_renderer.h"

#include <QPrinter>

#include <exception>

namespace report {

void prepare(Report& report, const AppContext& ctx) {
    // insert replaces any DATE the design already holds.
    report.variables.insert(QStringLiteral("DATE"), formats::date(ctx.clock->today()));
}

Outcome print(AppContext& ctx, QWidget* parent, Report report) {
    try {
        prepare(report, ctx);
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(report.documentName());
        printer.setCopyCount(1);
        // The page layout is set before the dialog opens, so the dialog starts from the report's
        // page.
        printer.setPageLayout(report.pageLayout());
        if (!ctx.printing->choosePrinter(printer, parent))
            return Outcome::Cancelled;
        // render returns no pages only when painting could not begin.
        return render(report, printer).isEmpty() ? Outcome::Failed : Outcome::Done;
    } catch (const std::exception&) {
        return Outcome::Failed;
    }
}

Outcome preview(AppContext& ctx, QWidget* parent, Report report) {
    bool failed = false;
    try {
        prepare(report, ctx);
        // The preview window calls back whenever it needs the pages; nothing may escape
        // into its event handling, so a failure is only remembered here.
        ctx.printing->preview(parent, report.documentName(), [&report, &failed](QPrinter& printer) {
            try {
                printer.setDocName(report.documentName());
                if (render(report, printer).isEmpty())
                    failed = true;
            } catch (const std::exception&) {
                failed = true;
            }
        });
    } catch (const std::exception&) {
        failed = true;
    }
    // A preview never yields Cancelled, and one failed render among several is enough for Failed.
    return failed ? Outcome::Failed : Outcome::Done;
}

} // namespace report
