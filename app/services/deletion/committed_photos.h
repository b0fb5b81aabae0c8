// The photos of one scan summary committed away so far. The summary screen holds one set and
// hands it to every review it opens, so that a review opened again leaves out what an earlier
// one committed, and a commit's undo that finishes after its review closed still brings its
// photos back. The commit adds and removes ids; each open review follows the signals.
//
// Ownership: shared (std::shared_ptr) by the summary screen, its reviews and their commits,
// which may outlive the review. UI thread only.
#pragma once

#include <QObject>
#include <QSet>
#include <cstdint>

namespace tovrin::app {

class CommittedPhotos final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  const QSet<std::int64_t>& ids() const { return ids_; }
  bool contains(std::int64_t photoId) const { return ids_.contains(photoId); }

  // The photo was committed: emits `committed` unless it already was.
  void add(std::int64_t photoId);
  // The commit of the photo was undone: emits `broughtBack` when it was committed.
  // `pendingDelete`: its delete mark is stored again; false: it comes back undecided.
  void bringBack(std::int64_t photoId, bool pendingDelete);

 signals:
  void committed(std::int64_t photoId);
  void broughtBack(std::int64_t photoId, bool pendingDelete);

 private:
  QSet<std::int64_t> ids_;
};

}  // namespace tovrin::app
