/*
 * Keeps the application trash tidy and sums up what it holds. Maintenance is one lock action that
 * works from a single listing: it sweeps unneeded library copies, clears interrupted moves, then
 * expires old entries. It passes its holder to each nested call, because a call without it would
 * queue behind the very action that awaits it. The summary goes straight to the library and
 * measures files on a worker.
 */
#include "services/trash/trash_maintenance.h"

#include <QFileInfo>
#include <QStringList>
#include <limits>
#include <utility>

#include "services/deletion/committed_delete.h"
#include "services/trash/interrupted_trash_move.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

constexpr qint64 kMillisecondsPerDay = qint64(86'400) * 1000;

// Floor division: a time before 1970 still rounds down (and no value overflows).
qint64 wholeSecondsBelow(qint64 milliseconds) {
  // Division truncates toward zero, so a negative remainder needs one more step down: -1500 gives
  // -1 and remainder -500, hence -2, while -2000 stays -2.
  const qint64 seconds = milliseconds / 1000;
  return milliseconds % 1000 < 0 ? seconds - 1 : seconds;
}

// An entry trashed exactly at the cutoff second stays, and so does one whose id is in `kept`.
QStringList expiredIds(const std::vector<bridge::TrashEntryDto>& entries, qint64 cutoff, const QSet<QString>& kept) {
  QStringList ids;
  for (const bridge::TrashEntryDto& entry : entries) {
    if (!isListedInTrash(entry) || entry.inSystemTrash || entry.trashedAtUnix >= cutoff) continue;
    const QString id = QString::fromStdString(entry.id);
    if (!kept.contains(id)) ids.append(id);
  }
  return ids;
}

// The ids of the listed entries of moves a killed process cut short, and the other entries.
struct InterruptedMoves {
  // Each entry of the input lands in exactly one of the two members.
  QStringList ids;
  std::vector<bridge::TrashEntryDto> others;
};

// Removes, within the maintenance's action, the listed entries of moves cut short (their photos
// are still in place), found on a worker; leaves the other entries in `entries` and answers
// the number removed. Library copies are left to the sweep, which spares the held ones.
QCoro::Task<qint64> removeInterruptedMoves(TrashApi& trash, std::vector<bridge::TrashEntryDto>& entries,
                                           const Holder& holder) {
  // The list is moved into the worker, so the caller's vector must not be used until the remaining
  // entries are put back below. The lambda is mutable so that it can move entries out of its own
  // copy.
  QCoro::Task<InterruptedMoves> finding = onWorker([entries = std::move(entries)]() mutable {
    InterruptedMoves found;
    for (bridge::TrashEntryDto& entry : entries) {
      if (isListedInTrash(entry) && isInterruptedTrashMove(entry))
        found.ids.append(QString::fromStdString(entry.id));
      else
        found.others.push_back(std::move(entry));
    }
    return found;
  });
  InterruptedMoves found = co_await finding;
  // Put back before the early return, so both outcomes leave the caller a usable list without the
  // ids about to be removed.
  entries = std::move(found.others);
  if (found.ids.isEmpty()) co_return 0;
  // Counted before the ids are moved into the call.
  const qint64 removed = found.ids.size();
  QCoro::Task<> removing = trash.remove(std::move(found.ids), &holder);
  co_await removing;
  co_return removed;
}

}  // namespace

TrashSummary TrashSummary::from(const std::vector<bridge::TrashEntryDto>& entries) {
  TrashSummary summary;
  for (const bridge::TrashEntryDto& entry : entries) {
    if (!isListedInTrash(entry) || entry.inSystemTrash) continue;
    // Counted before the file is looked at, so an entry whose stored file is missing still adds to
    // the count.
    ++summary.count;
    const QFileInfo file(QString::fromStdString(entry.trashedPath));
    if (file.exists()) summary.bytes += file.size();
  }
  return summary;
}

// The sweep uses the negation of this test, so an entry of any other delete kind becomes a
// candidate for removal.
bool isListedInTrash(const bridge::TrashEntryDto& entry) {
  return deleteKindFor(QString::fromStdString(entry.originalPath)) == DeleteKind::tovrinTrash;
}

// Being empty, it makes the `kept` test in expiredIds let every id through.
QSet<QString> permanentlyDeleteAndroidFolderCacheOriginals() { return {}; }

qint64 trashExpiryCutoff(const QDateTime& now, qint64 days) {
  qint64 span = 0;
  qint64 cutoff = 0;
  // A span the clock cannot count back reaches before every trash time: nothing expires.
  if (__builtin_mul_overflow(days, kMillisecondsPerDay, &span) ||
      __builtin_sub_overflow(now.toMSecsSinceEpoch(), span, &cutoff)) {
    return std::numeric_limits<qint64>::min();
  }
  // With now at 1,700,000,000,500 ms and 30 days (2,592,000,000 ms), the cutoff is
  // 1,697,408,000,500 ms, so second 1,697,408,000. An entry trashed in that second stays and one
  // from the second before goes.
  return wholeSecondsBelow(cutoff);
}

QCoro::Task<qint64> sweepLibraryCopies(TrashApi& trash, std::vector<bridge::TrashEntryDto> entries,
                                       const Holder* held) {
  QCoro::Task<qint64> sweeping = trash.lock().run(
      [&trash, entries = std::move(entries)](const Holder& holder) -> QCoro::Task<qint64> {
        // Looked up once the action has its turn, so ids that became held during the wait are
        // spared. This name hides the holder parameter of the outer function.
        const QSet<QString>& held = heldLibraryCopyIds();
        QStringList ids;
        for (const bridge::TrashEntryDto& entry : entries) {
          const QString id = QString::fromStdString(entry.id);
          if (!isListedInTrash(entry) && !held.contains(id)) ids.append(id);
        }
        if (ids.isEmpty()) co_return 0;
        const qint64 swept = ids.size();
        QCoro::Task<> removing = trash.remove(std::move(ids), &holder);
        co_await removing;
        co_return swept;
      },
      held);
  const qint64 swept = co_await sweeping;
  co_return swept;
}

QCoro::Task<qint64> runTrashMaintenance(TrashApi& trash, AppSettings settings, const platform::Clock& clock) {
  // The action keeps references to the trash front and the clock, so both must outlive the task.
  QCoro::Task<qint64> maintaining = trash.lock().run(
      [&trash, days = settings.autoEmptyTrashDays, &clock](const Holder& holder) -> QCoro::Task<qint64> {
        QCoro::Task<std::vector<bridge::TrashEntryDto>> listing = trash.list(&holder);
        std::vector<bridge::TrashEntryDto> entries = co_await listing;
        // Passes a copy, as the later steps still need the list. The swept copies remain in it,
        // but those steps take only listed entries and so never remove them twice.
        QCoro::Task<qint64> sweeping = sweepLibraryCopies(trash, entries, &holder);
        const qint64 swept = co_await sweeping;
        QCoro::Task<qint64> clearing = removeInterruptedMoves(trash, entries, holder);
        const qint64 interrupted = co_await clearing;
        const qint64 cleared = swept + interrupted;
        // Below one day only the expiry is skipped; the two clean-ups above have already run.
        if (days < 1) co_return cleared;
        QStringList ids =
            expiredIds(entries, trashExpiryCutoff(clock.now(), days), permanentlyDeleteAndroidFolderCacheOriginals());
        if (ids.isEmpty()) co_return cleared;
        // Adds up all three steps: 2 swept, 1 interrupted and 4 expired give 7. If this last
        // removal throws, the earlier ones stay done but their number is not reported.
        const qint64 removed = ids.size() + cleared;
        QCoro::Task<> removing = trash.remove(std::move(ids), &holder);
        co_await removing;
        co_return removed;
      });
  const qint64 removed = co_await maintaining;
  co_return removed;
}

QCoro::Task<TrashSummary> loadTrashSummary(TrashLibrary& library) {
  QCoro::Task<std::vector<bridge::TrashEntryDto>> listing = library.listTrash();
  std::vector<bridge::TrashEntryDto> entries = co_await listing;
  QCoro::Task<TrashSummary> summing = onWorker([entries = std::move(entries)] { return TrashSummary::from(entries); });
  const TrashSummary summary = co_await summing;
  co_return summary;
}

}  // namespace tovrin::app
