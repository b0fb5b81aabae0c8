// The trash manifest "manifest.json": its exact written layout and its strict
// reader. Both functions are pure and thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io_error.h"
#include "core/trash_entry.h"

namespace tovrin::trash {

// The manifest text for `entries`, in list order: a JSON array of objects with
// the keys "id", "original_path", "trashed_path", "trashed_at_unix", "kind" and,
// only when present, "bookmark"; two-space indentation, no final newline; an
// empty list is "[]".
// Fails with an invalid-input error "path contains invalid UTF-8 characters"
// when a path is not valid UTF-8 (JSON cannot carry it).
IoResult<std::string> render_manifest(const std::vector<TrashEntry>& entries);

// A manifest text with the entries it lists and where each entry's object
// stands in it, so that a changed list can be written again without rendering
// anew the entries it shares with this one. Made by render_manifest_after and
// changed only by append_entry and erase_entry, which keep `text` exactly
// render_manifest(entries).
struct RenderedManifest {
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  std::vector<TrashEntry> entries;
  std::string text;          // exactly render_manifest(entries)
  std::vector<Span> pieces;  // per entry, its indented object in `text`
};

// render_manifest(entries), with the text of every entry found in `before`
// (matched in list order, as appending, removing or keeping entries leaves
// them) copied from there instead of rendered again. `before` may be null.
// Fails as render_manifest does.
IoResult<RenderedManifest> render_manifest_after(const RenderedManifest* before, std::vector<TrashEntry> entries);

// Adds `entry` at the end of the list and its rendering at the end of the text,
// in place: the manifest is written on every move, and at thousands of entries
// copying the list or the text for each one costs more than the move. Fails as
// render_manifest does, leaving `manifest` unchanged.
IoStatus append_entry(RenderedManifest& manifest, TrashEntry entry);

// Takes entry `index` (< entries.size()) out of the list and its object with one
// separator out of the text, in place.
void erase_entry(RenderedManifest& manifest, std::size_t index);

// The entries of a manifest text, or nullopt when the text is not exactly a
// valid manifest: not JSON, a duplicate key in an entry, a required key
// missing, a value of the wrong type, an unknown kind, text after the array.
// Any JSON layout is accepted; unknown keys are skipped; a missing "kind" means
// tovrin; a null or missing "bookmark" means none.
std::optional<std::vector<TrashEntry>> parse_manifest(std::string_view text);

}  // namespace tovrin::trash
