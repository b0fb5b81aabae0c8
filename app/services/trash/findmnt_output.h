// What `findmnt -n -o UUID --mountpoint <root>` prints, read as a drive's identity
// (drive_check.h runs it). Thread-safe.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tovrin::app {

// "uuid:" + the one line of `output`, blanks cut; none when that is empty or more than one
// line.
std::optional<QString> parseFindmntUuid(const QByteArray& output);

}  // namespace tovrin::app
