#pragma once

#include "storage/whole_file_store.h"

#include <QString>

// A file at the top of the data folder, read and replaced whole through the save routine.
class FolderWholeFile final : public WholeFileStore {
public:
    explicit FolderWholeFile(const QString& path) : m_path(path) {}

    std::optional<QByteArray> read(qint64 maxBytes) override;
    void write(const QByteArray& content) override;
    bool seed(const QByteArray& content) override;

private:
    QString m_path;
};
