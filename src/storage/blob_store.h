#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QIODevice;

// Whole files kept by name (photos, attached documents). Names are bare: nothing with folders.
class BlobStore {
public:
    virtual ~BlobStore() = default;

    virtual bool exists(const QString& name) = 0;
    // The bytes, or nothing when there is no such regular file or it holds more than `maxBytes`.
    virtual std::optional<QByteArray> read(const QString& name, qint64 maxBytes) = 0;
    // Replaces the whole content or leaves the previous one as it was; false with `reason` set.
    virtual bool write(const QString& name, const QByteArray& content, QString* reason = nullptr) = 0;
    virtual QStringList list() = 0;

    // Ready to take files (a folder deleted by hand is made again); false with `reason` set.
    virtual bool prepare(QString* reason = nullptr) {
        Q_UNUSED(reason);
        return true;
    }
    // The content to read from its start, or nothing as read() says. A folder's is the file itself,
    // read as it is decoded; other stores hand the bytes.
    virtual std::unique_ptr<QIODevice> open(const QString& name, qint64 maxBytes);
    // Stores the file at `sourcePath` (never a pipe or a device) under `name`. A folder streams a
    // file of any size; a store that takes the bytes whole refuses one over `maxBytes`.
    virtual bool writeFrom(const QString& name, const QString& sourcePath, qint64 maxBytes, QString* reason = nullptr);
    // The file a program of this machine can open by path, when the store keeps files; empty otherwise.
    virtual QString localPath(const QString& name) {
        Q_UNUSED(name);
        return {};
    }
};
