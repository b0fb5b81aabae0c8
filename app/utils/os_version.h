// The operating system's version text as the diagnostics log and the session breadcrumb write
// it, such as "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64".
#pragma once

#include <QString>

namespace tovrin::app {

// The distribution's name and version, then the kernel's release. Thread-safe.
QString osVersion();

}  // namespace tovrin::app
