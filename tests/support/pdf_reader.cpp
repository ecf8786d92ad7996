/*
 * Reads a PDF back as the tests see it by running command-line tools: pdftotext gives layout text
 * per page or every word with its box, and pdftoppm renders pages to PNG files. Each call goes
 * through run(), which ends the whole test process on any failure, so a caller never gets partial
 * output.
 */
#include "support/pdf_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

namespace pdf {

namespace {

// Waits up to 60 seconds; a timeout, crash or non-zero exit stops the process with qFatal instead
// of returning, so the bytes returned are only ever those of a run that succeeded.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed on %s", qPrintable(program), qPrintable(arguments.join(u' ')));
    return process.readAllStandardOutput();
}

} // namespace

QStringList pages(const QString& file) {
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
    // Splitting on form feeds: "A\fB\f" gives "A", "B" and "", and the blank last piece is removed
    // below; a PDF with no text gives one blank piece and so an empty list.
    QStringList result = text.split(u'\f');
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast(); // the form feed after the last page
    return result;
}

QList<Word> words(const QString& file) {
    const QByteArray xml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // Boxes come in points, 72 to the inch; times 25.4/72 they become millimetres, so 72 points
    // become 25.4 mm.
    constexpr double kMmPerPoint = 25.4 / 72.0;
    QList<Word> result;
    QXmlStreamReader reader(xml);
    // Starts at -1 so the first page element makes it 0: pages count from zero, and each word
    // takes the number of the page element it falls under.
    int page = -1;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("page")) {
            ++page;
        } else if (reader.name() == QLatin1String("word")) {
            const auto a = reader.attributes();
            const double x0 = a.value(QLatin1String("xMin")).toDouble() * kMmPerPoint;
            const double y0 = a.value(QLatin1String("yMin")).toDouble() * kMmPerPoint;
            const double x1 = a.value(QLatin1String("xMax")).toDouble() * kMmPerPoint;
            const double y1 = a.value(QLatin1String("yMax")).toDouble() * kMmPerPoint;
            // readElementText consumes the word's text and its end tag, so the loop goes on after
            // the word.
            result.append({reader.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1)), page});
        }
    }
    return result;
}

QStringList toPng(const QString& file, const QString& prefix, int dpi) {
    // pdftoppm writes one prefix-N.png per page; the files are then found by pattern in the
    // prefix's folder, sorted by name.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), file, prefix});
    const QFileInfo info(prefix);
    QStringList found = QDir(info.absolutePath())
                            .entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (QString& name : found)
        name = info.absolutePath() + u'/' + name;
    return found;
}

} // namespace pdf
