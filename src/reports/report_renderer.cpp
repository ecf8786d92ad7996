/*
 * Lays a report's bands out onto pages and paints them on a paged device, working in millimetres
 * and converting to device pixels only when drawing. render applies the report's page layout, then
 * a Renderer paginates: page headers stack at each page's top, page footers at its bottom, and the
 * other bands flow between them, cut into slices where they cross a page end. Each slice names a
 * band, the part of it taken (offset and height) and the height on the page where it lands.
 * Painting then walks the pages in order, clipping each slice and drawing its objects.
 */
#include "reports/report_renderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <map>

namespace report {

namespace {

// Tolerance for comparing positions, so rounding in sums of heights does not push a band that
// exactly fits onto another page or leave a slice of near-zero height.
constexpr double kEpsilon = 0.001; // mm

struct Line {
    QString text;
    // Set to the line's index times the pitch; the memo's padding and vertical alignment are added
    // where it is used, through innerTop.
    double top = 0; // from the memo's top edge
};

struct MemoLayout {
    QList<Line> lines;
    // Distance in mm from one line's top to the next, which is also the height each line is drawn
    // in.
    double pitch = 0;
};

// One instance serves one render call; its layout cache is keyed by the addresses of the report's
// memos, so the report must not change while it is in use.
class Renderer {
public:
    Renderer(const Report& report, QPagedPaintDevice& device)
        : m_report(report), m_device(device), m_pxPerMmX(device.logicalDpiX() / 25.4),
          m_pxPerMmY(device.logicalDpiY() / 25.4) {
        // The paint rect is the page inside its margins, so m_width and m_height are the room for
        // bands: a 297 mm A4 page with 10 mm margins leaves 277 mm.
        const QRectF area = device.pageLayout().paintRect(QPageLayout::Millimeter);
        m_width = area.width();
        m_height = area.height();
    }

    QList<Page> paginate();
    void paint(QPainter& painter, const QList<Page>& pages);

private:
    const MemoLayout& layoutOf(const Memo& memo);
    double splitPoint(const Band& band, double offset, double room);
    void paintSlice(QPainter& painter, const Slice& slice);
    void paintMemo(QPainter& painter, const Memo& memo, const Slice& slice);
    void paintFrame(QPainter& painter, const Frame& frame);
    void paintPicture(QPainter& painter, const Picture& picture);

    // Scales x and y apart, so devices with unequal horizontal and vertical resolution stay true.
    QRectF toPx(const QRectF& mm) const {
        return QRectF(mm.x() * m_pxPerMmX, mm.y() * m_pxPerMmY, mm.width() * m_pxPerMmX, mm.height() * m_pxPerMmY);
    }

    const Report& m_report;
    QPagedPaintDevice& m_device;
    double m_pxPerMmX;
    double m_pxPerMmY;
    double m_width = 0;
    double m_height = 0;
    // Filled on first use by splitPoint or paintMemo, so pagination and painting cut and draw the
    // same wrapped lines; std::map keeps returned references valid while more entries are added.
    std::map<const Memo*, MemoLayout> m_layouts;
};

// Keeps the characters that begin inside `width`, so that a cut value is also cut in the
// document's text and not merely hidden by the clip.
QString visiblePart(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    qsizetype low = 0, high = text.size();
    while (low < high) { // the longest prefix whose last character starts inside
        // Rounding up keeps mid at least 1 and makes every step move. A prefix of mid characters
        // is kept when its last character, at index mid - 1, starts before width. For four 4 px
        // characters and width 10: mid 2 (starts at 4) keeps, mid 3 (starts at 8) keeps, mid 4
        // (starts at 12) fails, giving three characters.
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid - 1)) < width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

// Gives the offset from the memo's top edge to its first line: the block of lines sits inside the
// padding, moved down for centre or bottom alignment, and a block that fills or overflows the
// inner height stays at the top. Example: height 20, padY 0.26 and three 4 mm lines give block 12
// and inner 19.47; centred, the first line starts at 0.26 + 3.74, about 4.0.
double innerTop(const Memo& memo, const MemoLayout& layout) {
    const double block = layout.lines.size() * layout.pitch;
    const double inner = memo.rect.height() - 2 * memo.padY;
    if (block >= inner)
        return memo.padY;
    if (memo.align & Qt::AlignVCenter)
        return memo.padY + (inner - block) / 2;
    if (memo.align & Qt::AlignBottom)
        return memo.padY + inner - block;
    return memo.padY;
}

} // namespace

// Each report variable is substituted wherever [KEY] appears, one key at a time in the map's
// sorted order; bracketed names with no variable stay as typed.
QString memoText(const Report& report, const Memo& memo) {
    QString text = memo.text;
    if (memo.expressions) {
        for (auto it = report.variables.cbegin(); it != report.variables.cend(); ++it)
            text.replace(u'[' + it.key() + u']', it.value());
    }
    return text;
}

// Returns the cached layout or builds it: one line per paragraph, or per wrapped line when
// wrapping is on. Empty text gives no lines at all.
const MemoLayout& Renderer::layoutOf(const Memo& memo) {
    auto found = m_layouts.find(&memo);
    if (found != m_layouts.end())
        return found->second;

    MemoLayout layout;
    const QFontMetricsF metrics(memo.font, &m_device);
    // lineSpacing is in device pixels, so dividing by pixels per mm gives the pitch in mm.
    layout.pitch = memo.lineHeight > 0 ? memo.lineHeight : metrics.lineSpacing() / m_pxPerMmY;
    // A memo narrower than twice its padding wraps at width 0 instead of a negative width.
    const double widthPx = std::max(0.0, (memo.rect.width() - 2 * memo.padX) * m_pxPerMmX);

    QString text = memoText(m_report, memo);
    // Carriage returns are dropped, so CR LF line ends split like a plain LF.
    text.remove(u'\r');
    if (!text.isEmpty()) {
        const QStringList paragraphs = text.split(u'\n');
        for (const QString& paragraph : paragraphs) {
            // An empty paragraph still takes one line, which keeps blank lines between paragraphs.
            if (!memo.wordWrap || paragraph.isEmpty()) {
                layout.lines.append({paragraph, 0});
                continue;
            }
            QTextLayout wrap(paragraph, memo.font, &m_device);
            QTextOption option;
            // A word wider than the memo breaks mid-word instead of running past the edge.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            wrap.setTextOption(option);
            wrap.beginLayout();
            for (QTextLine line = wrap.createLine(); line.isValid(); line = wrap.createLine()) {
                line.setLineWidth(widthPx);
                QString piece = paragraph.mid(line.textStart(), line.textLength());
                // Spaces at a wrap point stay with the line before; trimming them keeps right and
                // centre alignment true.
                while (!piece.isEmpty() && piece.back().isSpace())
                    piece.chop(1);
                layout.lines.append({piece, 0});
            }
            wrap.endLayout();
        }
    }
    for (qsizetype i = 0; i < layout.lines.size(); ++i)
        layout.lines[i].top = i * layout.pitch;
    return m_layouts.emplace(&memo, std::move(layout)).first->second;
}

// How much of the band, from `offset`, goes on a page with `room` mm left: no text line is
// cut in two and no picture is split when it can move down whole.
double Renderer::splitPoint(const Band& band, double offset, double room) {
    // cut starts at the page end in band coordinates and only moves up. A line crossing it moves
    // it to that line's top, unless the line starts where the slice begins, which would leave
    // nothing to place; a picture is treated the same way. Example: offset 0, room 50, lines at
    // 41, 46 and 51 with pitch 5: the line at 46 ends at 51, so the cut becomes 46.
    double cut = offset + room;
    for (const Object& object : band.objects) {
        if (const auto* memo = std::get_if<Memo>(&object)) {
            // Only memos that straddle the current cut can hold a line that it would halve.
            if (memo->rect.top() >= cut || memo->rect.bottom() <= cut)
                continue;
            const MemoLayout& layout = layoutOf(*memo);
            const double first = memo->rect.top() + innerTop(*memo, layout);
            for (const Line& line : layout.lines) {
                const double top = first + line.top;
                if (top < cut && top + layout.pitch > cut + kEpsilon && top > offset + kEpsilon)
                    cut = top;
            }
        } else if (const auto* picture = std::get_if<Picture>(&object)) {
            if (picture->rect.top() < cut && picture->rect.bottom() > cut && picture->rect.top() > offset + kEpsilon)
                cut = picture->rect.top();
        }
    }
    // A result at or near 0 means nothing fits without cutting; paginate then moves the band to a
    // new page.
    return cut - offset;
}

// Bands other than page headers and footers flow in list order, so a report title comes first only
// if it is listed first. Every page gets all headers stacked at its top and all footers stacked to
// end at the page's bottom. Because a page is started before any band is placed, at least one page
// is always returned.
QList<Page> Renderer::paginate() {
    QList<int> headers, footers, flow;
    double headerHeight = 0, footerHeight = 0;
    for (int i = 0; i < m_report.bands.size(); ++i) {
        const Band& band = m_report.bands[i];
        if (band.kind == BandKind::PageHeader) {
            headers.append(i);
            headerHeight += band.height;
        } else if (band.kind == BandKind::PageFooter) {
            footers.append(i);
            footerHeight += band.height;
        } else {
            flow.append(i);
        }
    }
    // Flow content must end here: 277 mm of room with a 15 mm header and a 10 mm footer leaves the
    // flow between y 15 and 267.
    const double bottom = m_height - footerHeight;

    QList<Page> pages;
    double y = 0;
    // Starts a page, places every header on it and leaves y just below them.
    const auto startPage = [&] {
        pages.append(Page{});
        y = 0;
        for (int h : headers) {
            pages.last().append({h, 0, m_report.bands[h].height, y});
            y += m_report.bands[h].height;
        }
    };
    startPage();
    for (int index : flow) {
        const Band& band = m_report.bands[index];
        double offset = 0;
        for (;;) {
            const double remaining = band.height - offset;
            const double room = bottom - y;
            // True when the page holds something besides its headers.
            const bool pageUsed = y > headerHeight + kEpsilon;
            // The rest of the band fits, so it is placed whole and the next band starts.
            if (remaining <= room + kEpsilon) {
                pages.last().append({index, offset, remaining, y});
                y += remaining;
                break;
            }
            // The headers leave no room even on a fresh page, so this band is left out and the
            // next one is tried.
            if (room <= kEpsilon && !pageUsed)
                break; // no page can hold any of it
            // A band that may not split gets cut 0, which moves it to a fresh page when the
            // current page is in use.
            double cut = band.allowSplit ? splitPoint(band, offset, room) : 0;
            if (cut <= kEpsilon) {
                // Nothing fits here, but a fresh page has more room, so the band is tried again
                // there.
                if (pageUsed) {
                    startPage();
                    continue;
                }
                cut = room; // taller than a whole page: cut where the page ends
            }
            pages.last().append({index, offset, cut, y});
            y += cut;
            offset += cut;
            // A band that may not split ends here; if it was taller than a page, the part past the
            // cut is placed on no page.
            if (!band.allowSplit)
                break;
            // A split band goes on from its new offset on the next page.
            startPage();
        }
    }
    // Footers are added once all pages exist, because only then is the page count known.
    for (Page& page : pages) {
        double at = bottom;
        for (int f : footers) {
            page.append({f, 0, m_report.bands[f].height, at});
            at += m_report.bands[f].height;
        }
    }
    return pages;
}

// newPage comes only between pages, since the first page is the one the painter opened.
void Renderer::paint(QPainter& painter, const QList<Page>& pages) {
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            m_device.newPage();
        for (const Slice& slice : pages[p])
            paintSlice(painter, slice);
    }
}

void Renderer::paintSlice(QPainter& painter, const Slice& slice) {
    const Band& band = m_report.bands[slice.band];
    painter.save();
    // The clip is set before the translation, so it stays in page millimetres as a full-width
    // strip. Objects reaching past the slice are cut there, which is how a frame or picture across
    // a page end shows its part on each page.
    painter.setClipRect(toPx(QRectF(0, slice.pageY, m_width, slice.height)));
    // From here on, the band's own millimetres: its point (0, slice.top) lands at slice.pageY.
    painter.translate(0, (slice.pageY - slice.top) * m_pxPerMmY);
    // Band coordinate where the slice ends; objects lying wholly above its top or below this point
    // are skipped.
    const double bottom = slice.top + slice.height;
    for (const Object& object : band.objects) {
        std::visit(
            [&](const auto& o) {
                if (o.rect.bottom() <= slice.top || o.rect.top() >= bottom)
                    return;
                using T = std::decay_t<decltype(o)>;
                // Memos also get the slice, so each of their lines is drawn on one page only.
                if constexpr (std::is_same_v<T, Memo>)
                    paintMemo(painter, o, slice);
                else if constexpr (std::is_same_v<T, Frame>)
                    paintFrame(painter, o);
                else
                    paintPicture(painter, o);
            },
            object);
    }
    painter.restore();
}

void Renderer::paintMemo(QPainter& painter, const Memo& memo, const Slice& slice) {
    const QRectF box = toPx(memo.rect);
    if (memo.fill.isValid())
        painter.fillRect(box, memo.fill);
    if (memo.outline.isValid()) {
        // The outline is 0.2 mm wide and centred on the box edge.
        painter.setPen(QPen(memo.outline, 0.2 * m_pxPerMmX));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    const MemoLayout& layout = layoutOf(memo);
    if (layout.lines.isEmpty())
        return;

    painter.save();
    // Intersecting keeps the slice's clip, so text can leave neither the memo nor the slice.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(memo.font);
    painter.setPen(memo.color);
    const QFontMetricsF metrics(memo.font, &m_device);
    const double left = memo.rect.left() + memo.padX;
    const double width = memo.rect.width() - 2 * memo.padX;
    const double first = memo.rect.top() + innerTop(memo, layout);
    // Only the horizontal flags go to drawText; vertical placement comes from innerTop, and each
    // line is centred in its own pitch-tall rectangle.
    const int horizontal = static_cast<int>(memo.align & Qt::AlignHorizontal_Mask);
    for (const Line& line : layout.lines) {
        const double top = first + line.top;
        // A line belongs to the slice it starts in; lines past the memo's bottom are unseen.
        if (top < slice.top - kEpsilon || top >= slice.top + slice.height - kEpsilon || top >= memo.rect.bottom())
            continue;
        const QRectF target = toPx(QRectF(left, top, width, layout.pitch));
        QString text = line.text;
        // Unwrapped left-aligned text is shortened to the characters that start inside the memo;
        // other alignments are cut only by the clip.
        if (!memo.wordWrap && (horizontal == 0 || horizontal == Qt::AlignLeft))
            text = visiblePart(text, metrics, target.width());
        painter.drawText(target, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
}

void Renderer::paintFrame(QPainter& painter, const Frame& frame) {
    const QRectF box = toPx(frame.rect);
    if (frame.fill.isValid())
        painter.fillRect(box, frame.fill);
    if (frame.outline.isValid()) {
        const double w = frame.lineWidth * m_pxPerMmX;
        painter.setPen(QPen(frame.outline, w));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so insetting by half its width keeps the whole stroke
        // inside the rect: at 600 dpi a 0.2 mm line is 4.7 px wide and is inset 2.4 px.
        painter.drawRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
}

void Renderer::paintPicture(QPainter& painter, const Picture& picture) {
    const QRectF box = toPx(picture.rect);
    if (picture.background.isValid())
        painter.fillRect(box, picture.background);
    // The background is painted even when there is no image to draw.
    if (picture.image.isNull() || box.isEmpty())
        return;
    QSizeF size = picture.image.size();
    // With aspect kept, the image scales to fit wholly inside the box; otherwise it fills the box.
    if (picture.keepAspect)
        size.scale(box.size(), Qt::KeepAspectRatio);
    else
        size = box.size();
    QRectF target(box.topLeft(), size);
    if (picture.centre)
        target.moveCenter(box.center());
    // A photo far larger than its box is reduced first, so the document does not carry
    // (or fail on) millions of unseen pixels; 300 dots per inch is plenty on paper.
    const double limit = 300.0 / 25.4 / m_pxPerMmX;
    // expandedTo keeps a tiny target from asking for a zero size.
    const QSize wanted = (target.size() * std::min(1.0, limit)).toSize().expandedTo(QSize(1, 1));
    QImage image = picture.image;
    // Reduction happens only beyond twice the wanted size in either direction, so images close to
    // their printed size are drawn as they are.
    if (image.width() > wanted.width() * 2 || image.height() > wanted.height() * 2)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

// Returns the laid-out pages, or an empty list when painting cannot begin on the device.
QList<Page> render(const Report& report, QPagedPaintDevice& device) {
    const QPageLayout layout = report.pageLayout();
    // When the whole layout is refused, size, orientation and margins are set one by one, so each
    // part the device accepts still applies.
    if (!device.setPageLayout(layout)) {
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
        device.setPageMargins(layout.margins(), QPageLayout::Millimeter);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return {};
    // The Renderer is built after the layout is set, so its scale and page area match the ones
    // used for drawing.
    Renderer renderer(report, device);
    const QList<Page> pages = renderer.paginate();
    renderer.paint(painter, pages);
    painter.end();
    return pages;
}

} // namespace report
