// Identifiers drawn at run time: lower-case hexadecimal digits from the system's secure
// random source.
#pragma once

#include <QString>

namespace tovrin::app {

// `count` characters, each of "0123456789abcdef" chosen uniformly by
// QRandomGenerator::system(). Thread-safe.
QString randomHexId(int count);

}  // namespace tovrin::app
