// Case selection of the catalogue's choice messages (a device kind).
#pragma once

#include <span>
#include <string_view>

namespace tovrin::l10n {

// The index in `cases` of the case `value` selects: the case equal to `value`, else the case
// equal to the part of `value` after its last "." ("com.example.ipad" -> "ipad"); -1 when
// neither matches, which means the message's "other" case.
int selectChoice(std::string_view value, std::span<const std::string_view> cases);

}  // namespace tovrin::l10n
