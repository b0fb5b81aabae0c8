/*
 * Keeps the user's access to chosen folders across restarts of the Mac App Store build, by storing
 * a bookmark text from the host for each folder path. remember creates and stores one, restoreAll
 * hands the stored ones back to the host, and forget removes them and ends the access. The list
 * lives as one JSON text in the preferences, and each of the three changes it by load, edit and
 * save. That sequence suspends several times, so it runs through lock_; the InTurn methods must
 * not be called outside it.
 */
#include "services/photos/folder_access.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/channel_names.h"
#include "platform/platform_exception.h"
#include "services/settings/preferences.h"
#include "services/system/distribution_channel.h"
#include "utils/channel_call.h"
#include "utils/reply_values.h"

namespace tovrin::app {

namespace {

namespace bookmarkChannel = platform::channels::security_scoped_bookmarks;
using Json = nlohmann::ordered_json;

const QString kBookmarksKey = QStringLiteral("folder_bookmarks");

QCoro::Task<QVariant> callBookmarks(const char* method, QVariant arguments) {
  return callChannel(bookmarkChannel::kName, method, std::move(arguments));
}

FolderBookmarks decode(const QString& text) {
  // With exceptions switched off, text that is no JSON comes back as discarded and counts as an
  // empty list, which the next save then writes over it. Valid JSON of the wrong shape throws
  // instead and leaves the stored text alone.
  const Json json = Json::parse(text.toStdString(), nullptr, false);
  if (json.is_discarded()) return {};
  if (!json.is_object()) throw std::runtime_error("folder_bookmarks is not a JSON object");
  FolderBookmarks bookmarks;
  for (const auto& [path, bookmark] : json.items()) {
    if (!bookmark.is_string()) throw std::runtime_error("a folder bookmark is not a text");
    bookmarks.append({QString::fromStdString(path), QString::fromStdString(bookmark.get<std::string>())});
  }
  return bookmarks;
}

QString encode(const FolderBookmarks& bookmarks) {
  Json json = Json::object();
  // The ordered JSON type keeps the keys in insertion order, so the folders come back from decode
  // in the order they were saved.
  for (const auto& [path, bookmark] : bookmarks) json[path.toStdString()] = bookmark.toStdString();
  return QString::fromStdString(json.dump());
}

// Sets `path` to `bookmark`: in place when saved, else appended.
void setBookmark(FolderBookmarks& bookmarks, const QString& path, const QString& bookmark) {
  for (auto& entry : bookmarks) {
    if (entry.first == path) {
      entry.second = bookmark;
      return;
    }
  }
  bookmarks.append({path, bookmark});
}

bool removeBookmark(FolderBookmarks& bookmarks, const QString& path) {
  return bookmarks.removeIf([&path](const auto& entry) { return entry.first == path; }) > 0;
}

}  // namespace

// One shared object means one lock_ for its callers; their changes to the stored list can only
// line up if they use the same lock.
FolderAccess& FolderAccess::instance() {
  static FolderAccess access(platform::Environment::system(), DiagnosticsLog::instance());
  return access;
}

FolderAccess::FolderAccess(const platform::Environment& environment, DiagnosticsLog& log)
    : environment_(environment), log_(log) {}

// Gates the three public methods: on any other channel they return before touching the host or the
// preferences.
bool FolderAccess::active() const { return macOsChannelFor(environment_) == DistributionChannel::macAppStore; }

QCoro::Task<> FolderAccess::remember(QString path) {
  if (!active()) co_return;
  // The lambda is no coroutine itself; it only starts rememberInTurn, which takes the path by
  // value. The running task therefore holds its own copy and does not depend on the lambda's
  // captures.
  QCoro::Task<> running = lock_.run([this, path](const TrashIndexLock::Holder&) { return rememberInTurn(path); });
  co_await running;
}

QCoro::Task<> FolderAccess::rememberInTurn(QString path) {
  try {
    QCoro::Task<QVariant> creating =
        callBookmarks(bookmarkChannel::kCreate, QVariantMap{{QStringLiteral("path"), path}});
    const QVariant reply = co_await creating;
    // Without a bookmark from the host there is nothing to store, and one saved earlier for this
    // path stays as it is.
    if (isNullValue(reply)) co_return;
    if (reply.typeId() != QMetaType::QString) throw ReplyFormatError("create reply is not a text");
    // Loaded only after the host has answered, so a refused or failed request never reads or
    // rewrites the list.
    QCoro::Task<FolderBookmarks> loading = load();
    FolderBookmarks bookmarks = co_await loading;
    setBookmark(bookmarks, path, reply.toString());
    QCoro::Task<> saving = save(std::move(bookmarks));
    co_await saving;
  } catch (const platform::PlatformException& error) {
    // Only the host's error is swallowed and logged; a reply of the wrong type or an unreadable
    // stored list still reaches the caller.
    log_.event(QStringLiteral("folder_bookmark_create_failed"), {{QStringLiteral("code"), error.code()}});
  }
}

QCoro::Task<> FolderAccess::restoreAll() {
  if (!active()) co_return;
  QCoro::Task<> running = lock_.run([this](const TrashIndexLock::Holder&) { return restoreAllInTurn(); });
  co_await running;
}

QCoro::Task<> FolderAccess::restoreAllInTurn() {
  QCoro::Task<FolderBookmarks> loading = load();
  FolderBookmarks bookmarks = co_await loading;
  qint64 restored = 0;
  bool changed = false;
  // The loop runs over this copy because setBookmark writes into `bookmarks` meanwhile; the
  // references `path` and `bookmark` stay valid across the suspensions.
  const FolderBookmarks saved = bookmarks;
  for (const auto& [path, bookmark] : saved) {
    try {
      QCoro::Task<QVariant> starting =
          callBookmarks(bookmarkChannel::kStartAccessing, QVariantMap{{QStringLiteral("bookmark"), bookmark}});
      const QVariant reply = co_await starting;
      // A null answer means no access: it is not counted as restored, but its bookmark stays in
      // the list for the next start.
      if (isNullValue(reply)) continue;
      const QVariantMap answer = mapElement(reply, QStringLiteral("startAccessing"));
      ++restored;
      const QVariant refreshed = answer.value(QStringLiteral("bookmark"));
      // The host may send a new bookmark in place of the old one. It has to be stored, as the next
      // restoreAll will send whatever is saved.
      if (refreshed.typeId() == QMetaType::QString) {
        setBookmark(bookmarks, path, refreshed.toString());
        changed = true;
      }
    } catch (const platform::PlatformException& error) {
      // Caught inside the loop, so one folder that fails does not keep the following ones from
      // being restored.
      log_.event(QStringLiteral("folder_bookmark_restore_failed"), {{QStringLiteral("code"), error.code()}});
    }
  }
  // Saved once after the loop, and only if a bookmark was replaced; a normal start leaves the
  // preferences unwritten.
  if (changed) {
    QCoro::Task<> saving = save(bookmarks);
    co_await saving;
  }
  log_.event(QStringLiteral("folder_bookmarks_restored"),
             {{QStringLiteral("saved"), qint64(bookmarks.size())}, {QStringLiteral("restored"), restored}});
}

QCoro::Task<> FolderAccess::forget(QStringList paths) {
  if (!active()) co_return;
  QCoro::Task<> running = lock_.run([this, paths](const TrashIndexLock::Holder&) { return forgetInTurn(paths); });
  co_await running;
}

QCoro::Task<> FolderAccess::forgetInTurn(QStringList paths) {
  QCoro::Task<FolderBookmarks> loading = load();
  FolderBookmarks bookmarks = co_await loading;
  for (const QString& path : paths) {
    // Paths without a saved bookmark are skipped, so the host is asked to stop only for folders
    // that were remembered.
    if (!removeBookmark(bookmarks, path)) continue;
    try {
      QCoro::Task<QVariant> stopping =
          callBookmarks(bookmarkChannel::kStopAccessing, QVariantMap{{QStringLiteral("path"), path}});
      co_await stopping;
    } catch (const platform::PlatformException&) {
      // The bookmark goes all the same; the host forgets the access with the process.
    }
  }
  // Runs after the whole loop, so a call that throws anything but a PlatformException leaves the
  // stored list as it was.
  QCoro::Task<> saving = save(std::move(bookmarks));
  co_await saving;
}

QCoro::Task<FolderBookmarks> FolderAccess::load() {
  QCoro::Task<QVariant> reading =
      Preferences::batch([](PreferencesStore& store) { return store.value(kBookmarksKey); });
  const QVariant stored = co_await reading;
  // Nothing stored yet is the normal first start and gives an empty list, while a value of another
  // type throws.
  if (isNullValue(stored)) co_return FolderBookmarks{};
  if (stored.typeId() != QMetaType::QString) throw std::runtime_error("folder_bookmarks is not a text");
  co_return decode(stored.toString());
}

QCoro::Task<> FolderAccess::save(FolderBookmarks bookmarks) {
  // The text is encoded while the lambda is being built, so the batch holds a finished copy and
  // needs nothing from `bookmarks`.
  QCoro::Task<> writing =
      Preferences::batch([text = encode(bookmarks)](PreferencesStore& store) { store.setValue(kBookmarksKey, text); });
  co_await writing;
}

}  // namespace tovrin::app
