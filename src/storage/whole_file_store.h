#pragma once

#include <QByteArray>

#include <optional>

// One small file a fleet keeps once and whole (the password store): the data folder's file itself,
// or a row of the database, so that every copy working on one fleet reads the same bytes. Every
// failure throws RecordFileError (StorageError with the reason for the user).
class WholeFileStore {
public:
    virtual ~WholeFileStore() = default;

    // The bytes; nothing when there is none. One larger than `maxBytes` is a failure.
    virtual std::optional<QByteArray> read(qint64 maxBytes) = 0;
    // Replaces the content in one step: on failure the previous one stays as it was.
    virtual void write(const QByteArray& content) = 0;
    // Puts `content` there only when there is none, never over one another copy put there
    // meanwhile. True when it did.
    virtual bool seed(const QByteArray& content) = 0;
};
