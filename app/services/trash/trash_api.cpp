/*
 * Runs the trash operations as actions of one lock and keeps the drive records in step with the
 * library's entries. An action asks the library first and drops drive records only for entries
 * that have left the trash. `held` lets an operation run inside another's action, as
 * `restoreToFolder` does with `remove`. The drive check changes nothing and does not go through
 * `lock_`.
 */
#include "services/trash/trash_api.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "bridge_client/kernel_errors.h"
#include "services/trash/restore_to_folder.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

std::vector<std::string> stdStrings(const QStringList& texts) {
  std::vector<std::string> strings;
  strings.reserve(static_cast<size_t>(texts.size()));
  for (const QString& text : texts) strings.push_back(text.toStdString());
  return strings;
}

// What restore raises for one entry's outcome in a batch; null when the photo is back.
std::exception_ptr failureOf(const bridge::TrashRestoreEntryOutcomeDto& outcome) {
  // No outcome means the library failed on this entry; its error text is carried on, or an empty
  // one when it gave none.
  if (!outcome.outcome) return std::make_exception_ptr(KernelLibDeclaredError(outcome.error.value_or(std::string())));
  switch (*outcome.outcome) {
    case bridge::TrashRestoreOutcome::restored:
      return nullptr;
    case bridge::TrashRestoreOutcome::gone:
      return std::make_exception_ptr(TrashEntryGone());
    case bridge::TrashRestoreOutcome::driveNotConnected:
      break;
  }
  return std::make_exception_ptr(TrashDriveNotConnected());
}

// Whether the entry is no longer in the trash (restored or gone): its drive record goes.
bool leavesTheTrash(const bridge::TrashRestoreEntryOutcomeDto& outcome) {
  return outcome.outcome && *outcome.outcome != bridge::TrashRestoreOutcome::driveNotConnected;
}

void writeConsoleLine(const char* prefix, const std::exception& error) {
  std::fprintf(stderr, "%s%s\n", prefix, error.what());
}

}  // namespace

TrashApi::TrashApi(TrashLibrary& library, TrashDriveStore& drives, TrashIndexLock& lock,
                   platform::ProcessRunner& runner)
    : library_(library), drives_(drives), lock_(lock), runner_(runner) {}

QCoro::Task<std::vector<bridge::TrashEntryDto>> TrashApi::list(const Holder* held) {
  QCoro::Task<std::vector<bridge::TrashEntryDto>> listing =
      lock_.run([this](const Holder&) { return library_.listTrash(); }, held);
  std::vector<bridge::TrashEntryDto> entries = co_await listing;
  co_return entries;
}

// Swallows the store's exceptions after a line on stderr: the library has already changed the
// trash by now, and a leftover drive record must not make that look failed.
QCoro::Task<> TrashApi::forgetDrives(QStringList entryIds) {
  try {
    QCoro::Task<> forgetting = drives_.remove(std::move(entryIds));
    co_await forgetting;
  } catch (const std::exception& error) {
    writeConsoleLine("trash drive records not updated: ", error);
  }
}

QCoro::Task<> TrashApi::remove(QStringList entryIds, const Holder* held) {
  QCoro::Task<> removing = lock_.run(
      [this, entryIds = std::move(entryIds)](const Holder&) -> QCoro::Task<> {
        // When the library throws, the drive records stay untouched, so entries still in the trash
        // keep theirs.
        QCoro::Task<> removal = library_.removeTrashEntries(stdStrings(entryIds));
        co_await removal;
        QCoro::Task<> forgetting = forgetDrives(entryIds);
        co_await forgetting;
      },
      held);
  co_await removing;
}

QCoro::Task<> TrashApi::restore(QString entryId, const Holder* held) {
  QCoro::Task<> restoring = lock_.run(
      [this, entryId = std::move(entryId)](const Holder&) -> QCoro::Task<> {
        QCoro::Task<bridge::TrashRestoreOutcome> asking = library_.restoreFromTrash(entryId.toStdString());
        const bridge::TrashRestoreOutcome outcome = co_await asking;
        // Thrown before the record is dropped, because the entry stays in the trash and a later
        // drive check needs its record. A gone entry is reported only after its record is dropped.
        if (outcome == bridge::TrashRestoreOutcome::driveNotConnected) throw TrashDriveNotConnected();
        QCoro::Task<> forgetting = forgetDrives({entryId});
        co_await forgetting;
        if (outcome == bridge::TrashRestoreOutcome::gone) throw TrashEntryGone();
      },
      held);
  co_await restoring;
}

QCoro::Task<std::vector<std::exception_ptr>> TrashApi::restoreAll(QStringList entryIds, const Holder* held) {
  using Outcomes = std::vector<bridge::TrashRestoreEntryOutcomeDto>;
  QCoro::Task<std::vector<std::exception_ptr>> restoring = lock_.run(
      [this, entryIds = std::move(entryIds)](const Holder&) -> QCoro::Task<std::vector<std::exception_ptr>> {
        QCoro::Task<Outcomes> asking = library_.restoreEntriesFromTrash(stdStrings(entryIds));
        const Outcomes outcomes = co_await asking;
        // Outcomes are matched to ids by position alone, so another count would blame the wrong
        // entry or index past the end.
        if (outcomes.size() != static_cast<std::size_t>(entryIds.size())) {
          throw std::runtime_error("the library answered another number of restores than asked");
        }
        // One slot per id, in the order asked. For ids A, B, C with the outcomes restored, gone
        // and driveNotConnected, the slots hold null, TrashEntryGone and TrashDriveNotConnected; A
        // and B lose their drive records, C keeps its own.
        std::vector<std::exception_ptr> failures(outcomes.size());
        QStringList leftTheTrash;
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
          failures[index] = failureOf(outcomes[index]);
          if (leavesTheTrash(outcomes[index])) leftTheTrash.append(entryIds.at(static_cast<qsizetype>(index)));
        }
        if (!leftTheTrash.isEmpty()) {
          QCoro::Task<> forgetting = forgetDrives(leftTheTrash);
          co_await forgetting;
        }
        co_return failures;
      },
      held);
  std::vector<std::exception_ptr> failures = co_await restoring;
  co_return failures;
}

QCoro::Task<QString> TrashApi::restoreToFolder(bridge::TrashEntryDto entry, QString folder, const Holder* held) {
  QCoro::Task<QString> restoring = lock_.run(
      [this, entry = std::move(entry), folder = std::move(folder)](const Holder& holder) -> QCoro::Task<QString> {
        // Only the last component is kept: "/media/usb/a.jpg" is restored as "a.jpg", or under a
        // counter if that name is taken.
        const QString name = QFileInfo(QString::fromStdString(entry.originalPath)).fileName();
        // A failed or differing copy throws here, before the removal, so the trash keeps its
        // photo.
        QCoro::Task<QString> copying = copyVerifiedToFolder(QString::fromStdString(entry.trashedPath), folder, name);
        const QString copy = co_await copying;
        // Passes the holder on so that the nested `remove` belongs to this action instead of
        // asking for the lock anew. If the removal throws, the verified copy stays in the folder
        // and the caller gets the error, not the path.
        QCoro::Task<> removing = remove({QString::fromStdString(entry.id)}, &holder);
        co_await removing;
        co_return copy;
      },
      held);
  const QString copy = co_await restoring;
  co_return copy;
}

QCoro::Task<RestoreDriveCheck> TrashApi::checkRestoreDrive(bridge::TrashEntryDto entry) {
  try {
    const QString id = QString::fromStdString(entry.id);
    // The records are read on a worker because loading blocks. The lambda refers to the store
    // itself, which must outlive the task.
    QCoro::Task<QList<TrashDriveRecord>> loading = onWorker([&drives = drives_] { return drives.load(); });
    const QList<TrashDriveRecord> records = co_await loading;
    const auto record =
        std::find_if(records.begin(), records.end(), [&](const TrashDriveRecord& r) { return r.entryId == id; });
    // An entry without a drive record gets the default result, as does a check that throws.
    if (record == records.end()) co_return RestoreDriveCheck{};
    QCoro::Task<DriveCheck> checking = checkDrive(*record, runner_);
    const DriveCheck check = co_await checking;
    // The name comes from the recorded root, not from the mounted volume, so a missing drive can
    // be named too.
    co_return RestoreDriveCheck{check, volumeDisplayName(record->root)};
  } catch (const std::exception& error) {
    writeConsoleLine("restore drive check skipped: ", error);
  }
  co_return RestoreDriveCheck{};
}

}  // namespace tovrin::app
