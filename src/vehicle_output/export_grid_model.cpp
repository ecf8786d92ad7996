/*
 * Backs the export grid with a compact copy of a record file. load scans the file on several
 * workers and packs each kept record's shown fields as length-prefixed bytes into one buffer. It
 * also notes where each row starts and the record's position in the file. cell decodes a single
 * field on demand by walking its row's packed fields, but text typed through setData for that cell
 * is checked first. Until a load finds records, the grid shows a fixed number of blank design
 * rows.
 */
#include "vehicle_output/export_grid_model.h"

#include "records/parallel_scan.h"
#include "records/record_layout.h"
#include "records/short_text.h"

#include <algorithm>

ExportGridModel::ExportGridModel(const RecordLayout& layout, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_layout(layout), m_columns(std::move(columns)) {
    // Fields are numbered among the packed ones in column order, and the position column gets -1:
    // columns [position, A, B] give -1, 0, 1.
    int packed = 0;
    for (const Column& c : m_columns)
        m_packedOrdinal.push_back(c.field >= 0 ? packed++ : -1);
}

void ExportGridModel::load(RecordSource& file, int workers) {
    load(file, Keep(), workers);
}

void ExportGridModel::load(RecordSource& file, const Keep& keep, int workers) {
    // Earlier rows, positions and typed text are all dropped inside the reset, so views never see
    // a half-cleared model.
    beginResetModel();
    m_packed.clear();
    m_rowStart.clear();
    m_position.clear();
    m_count = 0;
    m_typed.clear();
    std::vector<const RecordLayout::Field*> fields;
    for (const Column& c : m_columns)
        if (c.field >= 0)
            fields.push_back(&m_layout.field(c.field));
    try {
        m_rowStart.reserve(static_cast<std::size_t>(file.count()));
        // Blocks are packed on every core and joined in file order.
        struct Part {
            QByteArray packed;
            std::vector<qsizetype> rowStart; // within `packed`
            std::vector<qint64> position;
        };
        // A record refused by keep takes no row. A kept record notes its starting offset, then
        // stores each field as one length byte, capped at capacity, followed by that many stored
        // bytes.
        const auto visit = [&fields, &keep](Part& part, int position, QByteArrayView record) {
            if (keep && !keep(position))
                return;
            part.position.push_back(position);
            part.rowStart.push_back(part.packed.size());
            for (const RecordLayout::Field* f : fields) {
                const int length = std::min<int>(static_cast<unsigned char>(record[f->offset]), f->capacity);
                part.packed.append(static_cast<char>(length));
                part.packed.append(record.data() + f->offset + 1, length);
            }
        };
        parallel_scan::scanInOrder<Part>(
            file, visit,
            [this](Part& part) {
                // The offsets were taken within the part, so each one is moved by the buffer's
                // current size before the part's bytes are appended.
                const qsizetype base = m_packed.size();
                for (const qsizetype start : part.rowStart)
                    m_rowStart.push_back(base + start);
                m_position.insert(m_position.end(), part.position.begin(), part.position.end());
                m_packed.append(part.packed);
                m_count += static_cast<int>(part.rowStart.size());
            },
            workers);
    } catch (const RecordFileError&) {
        // The grid is only a preview: it shows what could be read.
    }
    endResetModel();
}

QString ExportGridModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    // Typed text is looked up before the range check on loaded rows, so a design row can show text
    // typed into it.
    if (const auto it = m_typed.constFind(key(row, column)); it != m_typed.constEnd())
        return *it;
    if (row >= m_count)
        return {};
    const int ordinal = m_packedOrdinal[static_cast<std::size_t>(column)];
    if (ordinal < 0)
        return QString::number(m_position[static_cast<std::size_t>(row)]);
    // Skips the earlier packed fields by their length bytes. For a row holding length 3 and "ABC",
    // then length 2 and "XY", ordinal 1 moves at by 1 + 3 to offset 4, where the length byte reads
    // 2.
    qsizetype at = m_rowStart[static_cast<std::size_t>(row)];
    for (int i = 0; i < ordinal; ++i)
        at += 1 + static_cast<unsigned char>(m_packed.at(at));
    const int length = static_cast<unsigned char>(m_packed.at(at));
    // The slice handed over includes the length byte itself.
    return short_text::read(QByteArrayView(m_packed).sliced(at, 1 + length), length);
}

int ExportGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // An empty load still shows kDesignRows rows, all blank unless typed into.
    return m_count > 0 ? m_count : kDesignRows;
}

int ExportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool ExportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only editable columns take text. It is kept under a key that packs row and column into one
    // number, and it is never written back to the file.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_typed.insert(key(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns[static_cast<std::size_t>(index.column())].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[static_cast<std::size_t>(section)].header;
}
