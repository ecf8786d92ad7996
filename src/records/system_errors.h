#pragma once

#include <QString>

#include <system_error>

class QIODevice;

// The system's reasons for a failure in Italian, as a phrase that completes a message ("spazio
// su disco esaurito"). Every reason that reaches the user goes through here: the system and Qt
// give theirs in English.
namespace system_errors {

QString reason(int errnum);
QString reason(const std::error_code& code);
// Why the last operation on `device` failed. Qt keeps only the system's English text, so it is
// matched back to its error number; a text that matches none is told by the kind of failure.
QString reason(const QIODevice& device);

// Whether the data folder is gone or out of reach (a network share lost, a disk unplugged):
// a failure there is not a matter of permissions.
bool folderUnreachable(const QString& folder);

} // namespace system_errors
