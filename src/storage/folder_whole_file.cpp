/*
 * One file at a fixed path, read and replaced whole. read gives nullopt only when nothing at all,
 * not even a dangling link, stands at the path. It throws RecordFileError for anything that is not
 * a regular file, cannot be read, or is over the limit. seed writes only where nothing stands.
 */
#include "storage/folder_whole_file.h"

#include "records/record_file.h"
#include "records/whole_file_save.h"

#include <QFile>
#include <QFileInfo>

std::optional<QByteArray> FolderWholeFile::read(qint64 maxBytes) {
    const QFileInfo info(m_path);
    // A dangling link does not exist for QFileInfo, yet it counts here, so it goes on to the check
    // below and throws instead of reading as absent.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // Only a regular file is read: a pipe in its place would block the program.
    if (!info.isFile())
        throw RecordFileError("not a regular file");
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw RecordFileError("cannot be read");
    // One byte past the limit tells a file of exactly maxBytes from a larger one.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes)
        throw RecordFileError("cannot be read");
    return bytes;
}

void FolderWholeFile::write(const QByteArray& content) {
    if (!saveWholeFile(m_path, content))
        throw RecordFileError("cannot be written");
}

bool FolderWholeFile::seed(const QByteArray& content) {
    const QFileInfo info(m_path);
    if (info.exists() || info.isSymLink())
        return false;
    write(content);
    return true;
}
