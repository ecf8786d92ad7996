#include "import/column_memory.h"

#include <QCryptographicHash>
#include <QSettings>

#include <algorithm>

namespace column_memory {
namespace {

// One key per header: its names, whole and in order, hashed so any text makes a valid key.
QString keyFor(const QString& kind, const QStringList& header) {
    const QByteArray names = header.join(QChar(0x1F)).toUtf8();
    return QStringLiteral("ImportazioneColonne/") + kind + u'-' +
           QString::fromLatin1(QCryptographicHash::hash(names, QCryptographicHash::Sha1).toHex());
}

} // namespace

QList<int> recall(const QString& settingsFile, const QString& kind, const import_rules::Target& target,
                  const QStringList& header) {
    if (settingsFile.isEmpty())
        return {};
    // Fields are kept by name, so the choice survives a change in the order of the fields.
    const QVariant stored = QSettings(settingsFile, QSettings::IniFormat).value(keyFor(kind, header));
    const QStringList names = stored.toString().split(u'|');
    if (!stored.isValid() || names.size() != header.size())
        return {};
    QList<int> mapping;
    for (const QString& name : names) {
        const auto found = std::find_if(target.fields.begin(), target.fields.end(),
                                        [&](const import_rules::Field& f) { return f.name == name; });
        mapping.append(found == target.fields.end() ? import_rules::kNotImported
                                                    : static_cast<int>(found - target.fields.begin()));
    }
    return mapping;
}

void remember(const QString& settingsFile, const QString& kind, const import_rules::Target& target,
              const QStringList& header, const QList<int>& mapping) {
    if (settingsFile.isEmpty())
        return;
    QStringList names;
    for (int index : mapping)
        names.append(index == import_rules::kNotImported ? QString()
                                                         : target.fields[static_cast<std::size_t>(index)].name);
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(keyFor(kind, header), names.join(u'|')); // field names hold no "|"
}

} // namespace column_memory
