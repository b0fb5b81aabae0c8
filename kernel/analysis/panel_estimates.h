// The pair search's estimates for a narrowed basis, fused with their test:
// the estimate's matrix (one row of projections and bounds per embedding) is
// kept in panels of PANEL_COLUMNS rows stored value by value, so a few rows
// against one panel are a handful of wide multiply-adds per value, compared
// with the threshold while still in registers instead of being written out as
// a matrix product and read back. Pure functions; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovrin::cluster {

// Rows of one panel, and rows estimated against a panel at once.
inline constexpr size_t PANEL_COLUMNS = 16;
inline constexpr size_t GROUP_ROWS = 8;

// The number of panels that hold `rows` rows.
inline size_t panel_count(size_t rows) { return (rows + PANEL_COLUMNS - 1) / PANEL_COLUMNS; }

// Rearranges `values`, a row-major matrix of `rows` rows of `width` values,
// into panels: value k of row r at ((r / PANEL_COLUMNS) * width + k) *
// PANEL_COLUMNS + r % PANEL_COLUMNS. The rows past `rows` up to a whole panel
// are zero.
void arrange_in_panels(std::vector<float>& values, size_t rows, size_t width);

// Value k of row r of a matrix arranged in panels.
inline float panel_value(const std::vector<float>& panels, size_t width, size_t r, size_t k) {
  return panels[((r / PANEL_COLUMNS) * width + k) * PANEL_COLUMNS + r % PANEL_COLUMNS];
}

// For the GROUP_ROWS rows of `group` (value k of row g at group[k * GROUP_ROWS
// + g]) against each panel p in [first, end) of `panels`: in masks[(p - first)
// * GROUP_ROWS + g] bit l is set when the float dot product of row g with row
// l of panel p reaches `threshold` (never for NaN). The products are summed
// one value after another per pair (possibly fused), an error the search's
// tolerance covers. Returns whether any bit is set.
bool reaching_masks(const float* group, const float* panels, size_t width, size_t first, size_t end, float threshold,
                    uint16_t* masks);

// The vectors reaching_masks may run on; it takes the widest this machine
// has. Tests compare them all.
enum class PanelVectors { Plain, Avx2, Avx512 };
std::vector<PanelVectors> supported_panel_vectors();
bool reaching_masks_on(PanelVectors vectors, const float* group, const float* panels, size_t width, size_t first,
                       size_t end, float threshold, uint16_t* masks);

}  // namespace tovrin::cluster
