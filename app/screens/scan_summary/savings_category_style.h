// How a savings category looks wherever the summary shows it (donut arc, chip, breakdown
// row): its colour, its short label and its icon.
#pragma once

#include <QColor>
#include <QString>

#include "l10n/app_localizations.h"
#include "screens/scan_summary/summary_figures.h"
#include "theme/color_scheme.h"

namespace tovrin::app {

// Primary and secondary of `scheme` for exact and similar copies; fixed colours for the rest.
QColor savingsColor(SavingsKind kind, const ColorScheme& scheme);

// The category's short label ("Exact duplicates", ... "Low quality").
QString savingsLabel(const AppLocalizations& texts, SavingsKind kind);

// The icon font name of the category's breakdown row.
QString savingsIconName(SavingsKind kind);

}  // namespace tovrin::app
