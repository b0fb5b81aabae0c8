/*
 * Concatenates text pieces, adding up their sizes first so that appending them never has to grow
 * the string again.
 */
#include "l10n/message_text.h"

namespace tovrin::l10n {

std::string joinPieces(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace tovrin::l10n
