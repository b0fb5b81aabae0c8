// A map from photo id to a value that remembers the order ids were first added. Setting the
// value of a present id keeps its place; removing an id and adding it again later moves it
// to the end. The review keeps its marks (the pending deletions follow the order photos were
// first marked) and its multi-selection (batches run in selection order) in it.
//
// Lookups, sets and removals cost O(1) on average; walking the entries costs O(entries),
// removed places being dropped once they outnumber the entries. A value type; not
// thread-safe.
#pragma once

#include <QHash>
#include <cstdint>
#include <optional>
#include <vector>

namespace tovrin::app {

template <typename Value>
class OrderedIdMap {
 public:
  std::optional<Value> value(std::int64_t id) const {
    const auto found = values_.constFind(id);
    if (found == values_.cend()) return std::nullopt;
    return *found;
  }
  bool contains(std::int64_t id) const { return values_.contains(id); }
  // True when `id` is present with `value`.
  bool holds(std::int64_t id, const Value& value) const {
    const auto found = values_.constFind(id);
    return found != values_.cend() && *found == value;
  }
  qsizetype size() const { return values_.size(); }
  bool isEmpty() const { return values_.isEmpty(); }

  // Sets the value of `id`; a new id goes to the end of the order, a present one keeps its place.
  void set(std::int64_t id, Value value) {
    const auto found = values_.find(id);
    if (found != values_.end()) {
      *found = value;
      return;
    }
    values_.insert(id, value);
    positions_.insert(id, order_.size());
    order_.push_back({id, true});
  }
  // Sets `value`, or removes `id` when it is none.
  void assign(std::int64_t id, std::optional<Value> value) {
    if (value) {
      set(id, *value);
    } else {
      remove(id);
    }
  }
  // Removes `id`; nothing when it is absent.
  void remove(std::int64_t id) {
    const auto position = positions_.constFind(id);
    if (position == positions_.cend()) return;
    order_[*position].live = false;
    positions_.erase(position);
    values_.remove(id);
    compactIfSparse();
  }
  void clear() { *this = OrderedIdMap(); }

  // Calls `visit(id, value)` for every entry in first-added order.
  template <typename Visit>
  void forEachInOrder(Visit&& visit) const {
    for (const Slot& slot : order_) {
      if (slot.live) visit(slot.id, values_.value(slot.id));
    }
  }
  std::vector<std::int64_t> idsInOrder() const {
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<std::size_t>(values_.size()));
    forEachInOrder([&](std::int64_t id, const Value&) { ids.push_back(id); });
    return ids;
  }

  // The entries by id, without their order (for helpers that take a plain hash).
  const QHash<std::int64_t, Value>& byId() const { return values_; }

 private:
  struct Slot {
    std::int64_t id;
    bool live;
  };

  void compactIfSparse() {
    const auto live = static_cast<std::size_t>(values_.size());
    if (order_.size() < 64 || order_.size() < 2 * live) return;
    std::vector<Slot> kept;
    kept.reserve(live);
    for (const Slot& slot : order_) {
      if (!slot.live) continue;
      positions_[slot.id] = kept.size();
      kept.push_back(slot);
    }
    order_ = std::move(kept);
  }

  QHash<std::int64_t, Value> values_;
  QHash<std::int64_t, std::size_t> positions_;  // id -> its live slot in order_
  std::vector<Slot> order_;
};

}  // namespace tovrin::app
