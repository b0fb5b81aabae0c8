#include "core/trash_manifest.h"

#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "core/utf8.h"

namespace tovrin::trash {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const char* kind_word(TrashKind kind) { return kind == TrashKind::system ? "system" : "tovrin"; }

ordered_json entry_object(const TrashEntry& entry) {
  ordered_json object = ordered_json::object();
  object["id"] = entry.id;
  object["original_path"] = entry.original_path.native();
  object["trashed_path"] = entry.trashed_path.native();
  object["trashed_at_unix"] = entry.trashed_at_unix;
  object["kind"] = kind_word(entry.kind);
  if (entry.bookmark) object["bookmark"] = *entry.bookmark;
  return object;
}

bool texts_are_utf8(const TrashEntry& entry) {
  return is_valid_utf8(entry.id) && is_valid_utf8(entry.original_path.native()) &&
         is_valid_utf8(entry.trashed_path.native()) && (!entry.bookmark || is_valid_utf8(*entry.bookmark));
}

// nlohmann keeps the last of two equal keys; the manifest refuses them, so a
// first pass over the tokens looks for repeats inside each entry object.
class DuplicateKeyCheck : public nlohmann::json_sax<json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    if (++depth_ == kEntryDepth) keys_.clear();
    return true;
  }
  bool key(string_t& key) override { return depth_ != kEntryDepth || keys_.insert(key).second; }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  static constexpr int kEntryDepth = 2;  // objects directly inside the top array
  int depth_ = 0;
  std::set<std::string> keys_;
};

const json* find_string(const json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? &*found : nullptr;
}

std::optional<int64_t> read_unix_time(const json& object) {
  auto found = object.find("trashed_at_unix");
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  if (found->is_number_unsigned()) {
    const auto value = found->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(value);
  }
  return found->get<int64_t>();
}

std::optional<TrashKind> read_kind(const json& object) {
  auto found = object.find("kind");
  if (found == object.end()) return TrashKind::tovrin;
  if (!found->is_string()) return std::nullopt;
  const auto& word = found->get_ref<const std::string&>();
  if (word == "tovrin") return TrashKind::tovrin;
  if (word == "system") return TrashKind::system;
  return std::nullopt;
}

// nullopt: invalid; an empty optional inside: no bookmark.
std::optional<std::optional<std::string>> read_bookmark(const json& object) {
  auto found = object.find("bookmark");
  if (found == object.end() || found->is_null()) return std::optional<std::string>{};
  if (!found->is_string()) return std::nullopt;
  return std::optional<std::string>{found->get<std::string>()};
}

std::optional<TrashEntry> read_entry(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const json* id = find_string(object, "id");
  const json* original = find_string(object, "original_path");
  const json* trashed = find_string(object, "trashed_path");
  const auto time = read_unix_time(object);
  const auto kind = read_kind(object);
  auto bookmark = read_bookmark(object);
  if (!id || !original || !trashed || !time || !kind || !bookmark) return std::nullopt;
  return TrashEntry{id->get<std::string>(), original->get<std::string>(), trashed->get<std::string>(), *time, *kind,
                    std::move(*bookmark)};
}

// Whether two entries render alike. Paths compare by their bytes: equal paths
// may be spelt differently ("/a//b" and "/a/b").
bool same_text(const TrashEntry& a, const TrashEntry& b) {
  return a.id == b.id && a.original_path.native() == b.original_path.native() &&
         a.trashed_path.native() == b.trashed_path.native() && a.trashed_at_unix == b.trashed_at_unix &&
         a.kind == b.kind && a.bookmark == b.bookmark;
}

// The entry's object as it stands in the manifest: indented as an element of
// the top array, without the separators around it. nlohmann indents a value by
// its depth, so the object is rendered inside an array and cut out of it.
IoResult<std::string> render_entry(const TrashEntry& entry) {
  if (!texts_are_utf8(entry)) {
    return Err{IoError::custom(IoErrorKind::InvalidInput, "path contains invalid UTF-8 characters")};
  }
  ordered_json array = ordered_json::array();
  array.push_back(entry_object(entry));
  std::string text = array.dump(2);
  constexpr std::size_t kOpening = 2;  // "[\n"
  constexpr std::size_t kClosing = 2;  // "\n]"
  return text.substr(kOpening, text.size() - kOpening - kClosing);
}

}  // namespace

IoResult<std::string> render_manifest(const std::vector<TrashEntry>& entries) {
  auto rendered = render_manifest_after(nullptr, entries);
  if (!rendered) return Err{rendered.error()};
  return std::move(rendered->text);
}

IoResult<RenderedManifest> render_manifest_after(const RenderedManifest* before, std::vector<TrashEntry> entries) {
  // First where each entry's text comes from (a span of `before` or a new
  // rendering), then the text in one piece, sized once: the manifest is large
  // and written on every move. A search that misses means the list is not
  // `before` with entries taken out and others added at the end; the rest is
  // rendered, which keeps the work linear.
  std::vector<std::string> fresh;
  std::vector<std::optional<RenderedManifest::Span>> reused;
  reused.reserve(entries.size());
  std::size_t length = 2;
  std::size_t next = 0;
  const std::size_t known = before ? before->entries.size() : 0;
  for (const TrashEntry& entry : entries) {
    std::size_t found = next;
    while (found < known && !same_text(before->entries[found], entry)) ++found;
    if (found < known) {
      reused.push_back(before->pieces[found]);
      next = found + 1;
    } else {
      next = known;
      auto piece = render_entry(entry);
      if (!piece) return Err{piece.error()};
      fresh.push_back(std::move(*piece));
      reused.push_back(std::nullopt);
    }
    length += 2 + (reused.back() ? reused.back()->length : fresh.back().size());
  }
  RenderedManifest rendered;
  rendered.text.reserve(length);
  rendered.pieces.reserve(entries.size());
  rendered.text += '[';
  auto fresh_piece = fresh.begin();
  for (const std::optional<RenderedManifest::Span>& span : reused) {
    rendered.text += rendered.pieces.empty() ? "\n" : ",\n";
    const std::size_t offset = rendered.text.size();
    if (span) {
      rendered.text.append(before->text, span->offset, span->length);
    } else {
      rendered.text += *fresh_piece++;
    }
    rendered.pieces.push_back({offset, rendered.text.size() - offset});
  }
  rendered.text += rendered.pieces.empty() ? "]" : "\n]";
  rendered.entries = std::move(entries);
  return rendered;
}

IoStatus append_entry(RenderedManifest& manifest, TrashEntry entry) {
  auto piece = render_entry(entry);
  if (!piece) return Err{piece.error()};
  // "]" or "\n]" closes the text; the new object follows "[\n" or ",\n".
  const bool first = manifest.entries.empty();
  manifest.text.erase(manifest.text.size() - (first ? 1 : 2));
  manifest.text += first ? "\n" : ",\n";
  manifest.pieces.push_back({manifest.text.size(), piece->size()});
  manifest.text += *piece;
  manifest.text += "\n]";
  manifest.entries.push_back(std::move(entry));
  return Ok{};
}

void erase_entry(RenderedManifest& manifest, std::size_t index) {
  const std::size_t count = manifest.entries.size();
  const RenderedManifest::Span piece = manifest.pieces[index];
  // The object goes with the separator before it ("\n" or ",\n"), except the
  // first of several, which goes with the ",\n" after it; the last one alone
  // leaves "[]".
  std::size_t from = piece.offset - (index == 0 ? 1 : 2);
  std::size_t to = piece.offset + piece.length;
  if (index == 0 && count > 1) {
    from = piece.offset;
    to = manifest.pieces[1].offset;
  } else if (count == 1) {
    to = manifest.text.size() - 1;
  }
  manifest.text.erase(from, to - from);
  for (std::size_t later = index + 1; later < count; ++later) manifest.pieces[later].offset -= to - from;
  manifest.pieces.erase(manifest.pieces.begin() + static_cast<std::ptrdiff_t>(index));
  manifest.entries.erase(manifest.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::vector<TrashEntry>> parse_manifest(std::string_view text) {
  // A byte-order mark is not JSON whitespace, though nlohmann skips it.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  DuplicateKeyCheck duplicates;
  if (!json::sax_parse(text, &duplicates)) return std::nullopt;
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_array()) return std::nullopt;
  std::vector<TrashEntry> entries;
  entries.reserve(document.size());
  for (const json& item : document) {
    auto entry = read_entry(item);
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace tovrin::trash
