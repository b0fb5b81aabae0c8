// The locale of a language tag as the settings store it ("de", "pt-BR", "zh-Hans").
#pragma once

#include <QStringView>

#include "l10n/locale.h"

namespace tovrin::app {

// Splits `tag` at every "-": the first part is the language; each later part of exactly
// four characters is the script, every other later part the country (a later part of the
// same kind replaces an earlier one). Letters are kept as they stand: "zh-Hans" gives zh
// with script Hans, "pt-BR" pt with country BR, "en" en alone. For the tags the settings
// store this agrees with l10n::parseLocale. Pure; thread-safe.
l10n::Locale localeFromBcp47(QStringView tag);

}  // namespace tovrin::app
