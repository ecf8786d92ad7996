#pragma once

#include <QString>

#include <stdexcept>

class WholeFileStore;

class PasswordStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// unins000.dll: an INI file holding the scrambled password as [Accesso] Valore=<hex>, kept where
// the fleet is (the data folder's file, or the database's copy of it).
class PasswordStore {
public:
    static constexpr const char* kFileName = "unins000.dll";

    explicit PasswordStore(WholeFileStore& store);

    // The stored password, unscrambled and trimmed; empty when there is no store or value.
    // Throws PasswordStoreError when the store cannot be read or the value is not hexadecimal;
    // a database out of reach throws its StorageError.
    QString storedPassword() const;
    // Stores `password` as typed: trimmed and upper-cased here. The rest of the store is kept;
    // the store is replaced in one step, so a failed write leaves the old one as it was.
    // Throws as storedPassword() when the store cannot be read or written.
    void setPassword(const QString& password);

    // The first character of a typed password that the store cannot keep (it holds one
    // Windows-1252 byte per character); empty when every character can be kept.
    static QString unstorableCharacter(const QString& typed);

    // How a typed password is compared with the stored one.
    static QString normalised(const QString& typed);

private:
    // The store's text; empty when there is no store.
    QString readText() const;

    WholeFileStore& m_store;
};
