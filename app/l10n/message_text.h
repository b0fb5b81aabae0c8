// What the generated message members build their texts with.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "l10n/choice.h"
#include "l10n/number_format.h"
#include "l10n/plural.h"

namespace tovrin::l10n {

// The pieces one after another. Arguments are inserted as they stand: a text holding "{2}"
// or "%1" is never read as a placeholder, because each message is built in a single pass.
std::string joinPieces(std::initializer_list<std::string_view> pieces);

}  // namespace tovrin::l10n
