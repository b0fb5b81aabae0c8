// Feeds arbitrary bytes to the reader of the preferences file (json_settings_format.h),
// which the user or another program may have edited. Whatever it reads must have a form in
// the file, and writing is stable: the written text reads back to entries that write the
// very same text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "services/settings/json_settings_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin::app;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto entries = parseJsonSettings(bytes);
  if (!entries) return 0;
  const auto text = serializeJsonSettings(*entries);
  if (!text) __builtin_trap();  // every value the reader makes has a form in the file
  const auto reread = parseJsonSettings(*text);
  if (!reread || serializeJsonSettings(*reread) != text) __builtin_trap();
  return 0;
}
