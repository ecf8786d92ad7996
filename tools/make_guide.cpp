// Writes the user guide Guida.pdf from the help topics, with pictures of the screens taken
// from the program itself.
// Usage: make_guide OUTPUT.pdf
#include "app/app_context.h"
#include "app/formats.h"
#include "help/help_screens.h"
#include "help/help_topics.h"
#include "program/program.h"
#include "reports/dialog_printing.h"
#include "ui/screens.h"
#include "vehicles/vehicle_card_screen.h"
#include "vehicles/vehicle_photo.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHashSeed>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

// A Shell whose open ignores its argument, so any request the program passes to ctx.shell while
// the pictures are taken has no effect.
class NoShell : public Shell {
public:
    void open(const QString&) override {}
};

// The guide shows the screens on one fixed day, whatever the day it is built, so that the same
// sources make the same guide.
QDateTime guideMoment() {
    return QDateTime(QDate(2026, 12, 1), QTime(10, 0));
}

// Both today and now come from guideMoment, so the screens that read ctx.clock show the same
// moment that is written into the PDF stamps and the XMP CreateDate.
class GuideClock : public Clock {
public:
    QDate today() const override { return guideMoment().date(); }
    QDateTime now() const override { return guideMoment(); }
};

// Qt stamps a PDF with the moment it is written and a random id. The guide gets its fixed moment
// and an id made from its own content instead, each of the same length as Qt's, so the offsets
// Qt recorded stay right.
QByteArray withFixedStamps(QByteArray pdf) {
    // Matches each PDF date string "(D:" and captures only its first fourteen digits. The
    // replacement is also fourteen characters, so the file keeps its length. The match positions
    // from the one scan stay valid for every later replacement. fromLatin1 maps each byte to one
    // character, so string positions equal byte positions in pdf.
    static const QRegularExpression date(QStringLiteral(R"(\(D:(\d{14}))"));
    const QByteArray moment = guideMoment().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    for (const QRegularExpressionMatch& m : date.globalMatch(QString::fromLatin1(pdf)))
        pdf.replace(m.capturedStart(1), m.capturedLength(1), moment);
    // Captures the two hex strings of the trailer's /ID array. Only the first match is used.
    static const QRegularExpression id(QStringLiteral(R"(/ID\s*\[\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)"));
    const QRegularExpressionMatch m = id.match(QString::fromLatin1(pdf));
    if (m.hasMatch()) {
        // Both parts are zeroed before hashing, so the digest depends on the content alone and not
        // on the random id Qt wrote.
        for (int part : {1, 2})
            pdf.replace(m.capturedStart(part), m.capturedLength(part), QByteArray(m.capturedLength(part), '0'));
        // The 32-character MD5 hex is repeated and cut to each part's length, which keeps the byte
        // offsets unchanged. For a 32-digit part, 32/32+1 = 2 copies give 64 characters, cut to
        // 32. A 40-digit part also takes 2 copies, cut to 40. Both parts end up with the same
        // value.
        const QByteArray digest = QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex();
        for (int part : {1, 2})
            pdf.replace(m.capturedStart(part), m.capturedLength(part),
                        digest.repeated(m.capturedLength(part) / digest.size() + 1).left(m.capturedLength(part)));
    }
    return pdf;
}

// The document's metadata without Qt's time stamps and random ids.
QByteArray fixedXmp(const QString& title) {
    // The title is HTML-escaped before it goes into the XML. CreateDate is taken from guideMoment
    // in ISO form with no zone, so the metadata carries no build time.
    return QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                          "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                          "<xmp:CreateDate>%2</xmp:CreateDate>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
        .arg(title.toHtmlEscaped(), guideMoment().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")))
        .toUtf8();
}

// A screen as the user first meets it, at the size of its content.
QImage picture(QWidget* screen, QSize size) {
    // A maximised or minimised state is cleared first, so resize really sets the size.
    // processEvents lets layout and painting finish before grab reads the widget.
    screen->setWindowState(Qt::WindowNoState);
    screen->resize(size);
    screen->show();
    QCoreApplication::processEvents();
    return screen->grab().toImage();
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// A sample card, so that the picture of the card screen shows what a filled card looks like.
void fillSampleCard(VehicleCardScreen* card, const QString& programDir) {
    using F = TSchedaVeicolo;
    // Only the fields listed below are set on the sample. All the others keep whatever a default
    // TSchedaVeicolo holds.
    F sample;
    const std::pair<F::Field, const char*> values[] = {
        {F::Tipo, "Furgone"},
        {F::Destinazione, "Trasporto merci"},
        {F::Marca, "Fiat"},
        {F::Modello, "Ducato"},
        {F::Targa, "AB123CD"},
        {F::Anno, "2021"},
        {F::Colore, "Bianco"},
        {F::Telaio, "ZFA2500000"},
        {F::Pneumatici, "215/70 R15"},
        {F::Stato, "Ottimo"},
        {F::Chilometri, "48500"},
        {F::Lettura, "01/12/2026"},
        {F::Alimentazione, "Diesel"},
        {F::Cilindrata, "2287"},
        {F::KW, "103"},
        {F::Ambiente, "Euro 6"},
        {F::Posti, "3"},
        {F::Portata, "1400 kg"},
        {F::Compagnia, "Assicurazioni Riunite"},
        {F::TelAssicuratore, "011 5551234"},
        {F::Polizza, "980,00"},
        {F::Incidenti, "Nessuno"},
        {F::Proprietario, "Rossi S.r.l."},
        {F::Autista, "Mario Bianchi"},
        {F::TelAutista, "333 1234567"},
        {F::Meccanico, "Officina Verdi"},
        {F::TelMeccanico, "011 987654"},
        {F::ScadRevisione, "15/03/2027"},
        {F::ScadTagliando, "10/01/2027"},
        {F::ScadAssicurazione, "30/06/2027"},
        {F::ScadBollo, "31/12/2026"},
        {F::Note, "Gomme invernali in magazzino."},
    };
    for (const auto& [field, value] : values)
        sample.values[field] = QString::fromUtf8(value);
    card->fillFields(sample, 1);
    // A plain picture of a van stands for the vehicle's photo.
    QImage photo(616, 346, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, 0, photo.height());
    sky.setColorAt(0, QColor(0x8C, 0xB8, 0xE0));
    sky.setColorAt(1, QColor(0x50, 0x70, 0x50));
    p.fillRect(photo.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF4, 0xF4, 0xF6));
    p.drawRoundedRect(QRectF(110, 110, 400, 150), 30, 30);
    p.setBrush(QColor(0x30, 0x40, 0x55));
    p.drawRoundedRect(QRectF(400, 125, 90, 60), 10, 10);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(160, 225, 80, 80));
    p.drawEllipse(QRectF(390, 225, 80, 80));
    // The painter must end before the image is saved, or the drawing could be incomplete.
    p.end();
    // The photo is written under the temporary programDir with the key "1", before loadPhoto is
    // called on the card.
    vehicle_photo::saveCard(programDir, QStringLiteral("1"), photo);
    card->loadPhoto();
}

} // namespace

int main(int argc, char* argv[]) {
    // The same guide on every machine and at every run: one time zone for the stamps Qt writes,
    // and a fixed hash seed, which sets the order Qt writes the fonts in.
    qputenv("TZ", "UTC");
    QHashSeed::setDeterministicGlobalSeed();
    // A platform the caller already chose is kept. Otherwise the widgets render offscreen, so no
    // display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built before the argument check, because widgets and fonts need it. A
    // missing argument therefore still starts Qt before the usage message and exit code 2.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_guide OUTPUT.pdf\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    formats::applyProcessWide();

    // The program's data lives in a temporary directory that is removed when main returns. The
    // trailing slash is added to its path because programDir is used with one.
    QTemporaryDir data;
    GuideClock clock;
    WidgetDialogs dialogs;
    NoShell shell;
    DialogPrinting printing;
    AppContext ctx;
    ctx.programDir = data.path() + u'/';
    ctx.clock = &clock;
    ctx.dialogs = &dialogs;
    ctx.shell = &shell;
    ctx.printing = &printing;
    // A no-op, so nothing in the program can end the process while the guide is built.
    ctx.quit = [] {};
    Program program(ctx);

    QTextDocument doc;
    QFont body(QStringLiteral("Liberation Sans"));
    body.setPointSizeF(11);
    doc.setDefaultFont(body);
    doc.setDefaultStyleSheet(
        QStringLiteral("h1 { color: #102A60; font-size: 20pt; } h2 { color: #DC143C; font-size: 15pt; } "
                       "p { margin-bottom: 8px; } p.caption { color: #505050; font-style: italic; font-size: 9pt; }"));

    int figure = 0;
    // A null image gives an empty string and does not use up a figure number. Otherwise the image
    // is registered as resource "figuraN.png" and shown at most 560 wide. For example, a 995-pixel
    // screen is drawn at width 560, while a 400-pixel one stays at 400. The caption is escaped.
    const auto addPicture = [&](const QImage& image, const QString& caption) {
        if (image.isNull())
            return QString();
        const QString name = QStringLiteral("figura%1.png").arg(++figure);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const int width = std::min(560, image.width());
        return QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\"></p><p class=\"caption\" "
                              "align=\"center\">Figura %3 - %4</p>")
            .arg(name)
            .arg(width)
            .arg(figure)
            .arg(escaped(caption));
    };
    // A screen name that area does not know gives a null image, which addPicture turns into no
    // figure. Each screen is hidden again after its picture is taken.
    const auto screenPicture = [&](const QString& name, QSize size) {
        QWidget* screen = ctx.screens->area(name);
        if (!screen)
            return QImage();
        QImage image = picture(screen, size);
        screen->hide();
        return image;
    };

    // Pictures of the screens where they help.
    QHash<help::Topic, QString> pictures;
    // The main menu topic gets two figures: this one, and the help screen appended below with +=.
    pictures[help::Topic::MainMenu] = addPicture(screenPicture(QStringLiteral("frmAvvio"), QSize(995, 692)),
                                                 QStringLiteral("Il menu principale."));
    {
        HelpScreen helpScreen(ctx, nullptr);
        // helpScreen lives on the stack, so Qt must not delete it when it closes. It is destroyed
        // at the end of this block.
        helpScreen.setAttribute(Qt::WA_DeleteOnClose, false);
        helpScreen.setTopic(help::title(help::Topic::MainMenu), help::text(help::Topic::MainMenu));
        pictures[help::Topic::MainMenu] += addPicture(picture(&helpScreen, helpScreen.size()),
                                                      QStringLiteral("La guida in linea, aperta dal pulsante Guida."));
        helpScreen.hide();
    }
    if (auto* card = ctx.screens->area<VehicleCardScreen>(QStringLiteral("frmAutoparco"))) {
        // This first picture only sizes and shows the card; its image is discarded. The filled
        // card is then grabbed directly, at the size set here.
        picture(card, QSize(996, 692));
        fillSampleCard(card, ctx.programDir);
        pictures[help::Topic::VehicleCard] = addPicture(card->grab().toImage(),
                                                        QStringLiteral("La scheda di un veicolo."));
        card->hide();
    }
    pictures[help::Topic::Deadlines] = addPicture(screenPicture(QStringLiteral("frmMenuScadenze"), QSize(995, 692)),
                                                  QStringLiteral("Il menu delle scadenze imminenti."));
    pictures[help::Topic::Costs] = addPicture(screenPicture(QStringLiteral("frmMenuCosti"), QSize(995, 692)),
                                              QStringLiteral("La scelta dell'anno dei costi sostenuti."));

    QString html = QStringLiteral("<h1>Vestrano 3.0</h1><h2>Guida all'utilizzo del software</h2>");
    html += QStringLiteral("<p>Questa guida raccoglie le istruzioni per l'uso di Vestrano 3.0, le stesse che il "
                           "programma mostra premendo il pulsante Guida presente in ogni ambiente di lavoro. "
                           "I capitoli seguono l'ordine in cui si incontrano le schermate: il menu principale, il "
                           "parco automezzi, le scadenze imminenti e i costi sostenuti con i relativi riepiloghi e "
                           "grafici.</p>");
    html += QStringLiteral("<p><b>Indice</b></p><ol>");
    // The index uses the same allTopics order as the chapters below, so entry n matches chapter n.
    for (help::Topic topic : help::allTopics())
        html += QStringLiteral("<li>") + escaped(help::title(topic)) + QStringLiteral("</li>");
    html += QStringLiteral("</ol>");
    int chapter = 0;
    for (help::Topic topic : help::allTopics()) {
        // Each chapter starts on a new page and is numbered from 1 in topic order.
        html += QStringLiteral("<h2 style=\"page-break-before: always\">%1. %2</h2>")
                    .arg(++chapter)
                    .arg(escaped(help::title(topic)));
        // Paragraphs are split only on a blank CRLF line. A text with bare LF line ends stays one
        // paragraph.
        const QStringList paragraphs = help::text(topic).split(QStringLiteral("\r\n\r\n"));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            html += QStringLiteral("<p align=\"justify\">") + escaped(paragraphs[i]) + QStringLiteral("</p>");
            // The pictures follow the first paragraph. Topics without pictures get an empty string
            // from value.
            if (i == 0)
                html += pictures.value(topic);
        }
    }
    html += QStringLiteral("<p></p><p>Per informazioni e assistenza: %1 - %2</p>")
                .arg(QLatin1String(help::kMakerEmail), QLatin1String(help::kMakerWebAddress));
    doc.setHtml(html);

    // The PDF is first written to memory, so that its stamps can be fixed before anything reaches
    // the output file.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        const QString title = QStringLiteral("Vestrano 3.0 - Guida all'utilizzo del software");
        writer.setTitle(title);
        writer.setCreator(QLatin1String(help::kMakerName));
        writer.setDocumentXmpMetadata(fixedXmp(title));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        // At 150 dots per inch, pictures up to 560 pixels wide fit in the A4 width left inside the
        // 18 mm margins.
        writer.setResolution(150);
        doc.print(&writer);
    }
    QFile file(output);
    // withFixedStamps keeps the length of the bytes, so comparing against pdf.data().size()
    // detects a short write. Open, write and flush failures all exit with 1.
    if (!file.open(QIODevice::WriteOnly) || file.write(withFixedStamps(pdf.data())) != pdf.data().size() ||
        !file.flush()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
