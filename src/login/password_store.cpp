/*
 * Reads and writes the scrambled password as Windows-1252 INI text held in a whole-file store.
 * readText turns the raw bytes into text; storedPassword takes the [Accesso] Valore entry from
 * that text and unscrambles it. setPassword rewrites only that entry within the current text and
 * writes the whole text back. Low-level record-file errors become PasswordStoreError, while
 * StorageError passes through unchanged.
 */
#include "login/password_store.h"

#include "login/ini_text.h"
#include "login/scrambler.h"
#include "records/cp1252.h"
#include "records/text_rules.h"
#include "storage/data_files.h"
#include "storage/record_store.h"
#include "storage/whole_file_store.h"

namespace {

const QString kSection = QStringLiteral("Accesso");
const QString kKey = QStringLiteral("Valore");

} // namespace

PasswordStore::PasswordStore(WholeFileStore& store) : m_store(store) {}

QString PasswordStore::normalised(const QString& typed) {
    return text::trimmed(text::upperAZ(typed));
}

QString PasswordStore::unstorableCharacter(const QString& typed) {
    return cp1252::firstUnheld(normalised(typed));
}

QString PasswordStore::readText() const {
    try {
        // A missing store reads as empty bytes and so decodes to empty text.
        return cp1252::decode(m_store.read(data_files::kPasswordStoreMaxSize).value_or(QByteArray()));
    } catch (const StorageError&) {
        // A database error is passed on as it is, so callers can report its own reason.
        throw;
    } catch (const RecordFileError&) {
        throw PasswordStoreError("store cannot be read");
    }
}

QString PasswordStore::storedPassword() const {
    const QString value = ini_text::value(readText(), kSection, kKey).value_or(QString());
    const auto plain = scrambler::unscramble(value);
    if (!plain)
        throw PasswordStoreError("value is not hexadecimal");
    return text::trimmed(*plain);
}

void PasswordStore::setPassword(const QString& password) {
    // The new password is normalised before it is scrambled, so the stored value is already in the
    // form logins compare against.
    const QString text = ini_text::withValue(readText(), kSection, kKey, scrambler::scramble(normalised(password)));
    try {
        m_store.write(cp1252::encode(text));
    } catch (const StorageError&) {
        throw;
    } catch (const RecordFileError&) {
        throw PasswordStoreError("store cannot be written");
    }
}
