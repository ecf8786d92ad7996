#pragma once

#include "storage/data_files.h"
#include "storage/folder_whole_file.h"
#include "storage/storage.h"

#include <QIODevice>

#include <memory>

// The record files of one data folder, byte for byte as every copy of the program keeps them.
class FileRecordStore final : public RecordStore {
public:
    // `where` is the file's path, for messages.
    FileRecordStore(std::unique_ptr<RecordFile> file, const RecordLayout& layout, const QString& where = QString());

    // A record file opened in `mode`; throws RecordFileError.
    static std::unique_ptr<FileRecordStore> open(const QString& path, const RecordLayout& layout, Storage::Open mode);

    const RecordLayout& layout() const override { return m_layout; }
    qint64 count() const override { return m_file->count(); }
    int scanBlockRecords() const override { return m_file->scanBlockRecords(); }
    void readRecords(qint64 first, int n, QByteArray& block) override { m_file->readRecords(first, n, block); }
    void scan(const std::function<bool(qint64, QByteArrayView)>& visit) override { m_file->scan(visit); }
    QByteArray read(RecordId id) override { return m_file->readAt(id); }
    void update(RecordId id, QByteArrayView record) override { m_file->updateAt(id, record); }
    bool updateIfUnchanged(RecordId id, QByteArrayView record,
                           const std::function<bool(QByteArrayView)>& unchanged) override {
        return m_file->updateIfUnchanged(id, record, unchanged);
    }
    RecordId append(QByteArrayView record) override { return m_file->append(record); }
    RecordId appendAll(int count, const std::function<QByteArray(int)>& record) override {
        return m_file->appendAll(count, record);
    }
    void close() override { m_file->close(); }
    QString describe() const override { return m_where; }

private:
    std::unique_ptr<RecordFile> m_file;
    const RecordLayout& m_layout;
    QString m_where;
};

// Whole files in one folder of the data folder, each written through the save routine.
class FolderBlobStore final : public BlobStore {
public:
    explicit FolderBlobStore(const QString& folder) : m_folder(folder) {}

    bool exists(const QString& name) override;
    std::optional<QByteArray> read(const QString& name, qint64 maxBytes) override;
    bool write(const QString& name, const QByteArray& content, QString* reason = nullptr) override;
    QStringList list() override;
    bool prepare(QString* reason = nullptr) override;
    std::unique_ptr<QIODevice> open(const QString& name, qint64 maxBytes) override;
    bool writeFrom(const QString& name, const QString& sourcePath, qint64 maxBytes, QString* reason = nullptr) override;
    QString localPath(const QString& name) override;

private:
    QString pathOf(const QString& name) const;

    QString m_folder;
};

// A data folder: the specified record files in it, photos and documents in their folders.
class FileStorage final : public Storage {
public:
    // `dataDir` with a trailing separator.
    explicit FileStorage(const QString& dataDir);

    static QString vehiclesPath(const QString& dataDir);
    static QString costYearPath(const QString& dataDir, int year);

    const QString& dataDir() const { return m_dataDir; }

    std::unique_ptr<RecordStore> vehicles(Open open = Open::OrCreate) override;
    std::unique_ptr<RecordStore> costYear(int year, Open open = Open::OrCreate) override;
    QString describeVehicles() const override { return vehiclesPath(m_dataDir); }
    QString describeCostYear(int year) const override { return costYearPath(m_dataDir, year); }
    QList<int> costYears() override;
    std::unique_ptr<RecordStore> records(const QString& fileName, const RecordLayout& layout,
                                         Open open = Open::OrCreate) override;
    BlobStore& photos() override { return m_photos; }
    BlobStore& documents() override { return m_documents; }
    QString describe() const override { return m_dataDir; }
    WholeFileStore& passwordStore() override { return m_passwords; }
    // The length and time of each file the folder keeps at its top, and the time of the photo and
    // attachment folders (their files are only ever replaced whole, through a new name, which
    // touches the folder): it changes whenever something is saved.
    QByteArray changeMark() override;
    bool changedSince(const QByteArray& mark) override { return changeMark() != mark; }

private:
    QString m_dataDir;
    FolderBlobStore m_photos;
    FolderBlobStore m_documents;
    FolderWholeFile m_passwords;
};
