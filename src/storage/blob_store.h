#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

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
};
