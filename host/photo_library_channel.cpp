/*
 * Answers the photo library's method calls. handle picks the method by name; methods that take
 * arguments check them on the calling thread, and the library work then goes to a small worker
 * pool. queryPhotos hands the cache one resource per listed asset, and copyBatch, readData and
 * originalFilenames later look their ids up through that cache. Tasks carry their own copy of the
 * reply and answer from the worker thread.
 */
#include "host/photo_library_channel.h"

#include "host/channel_arguments.h"
#include "host/photo_batch_export.h"
#include "host/photo_listing.h"
#include "platform/channel_names.h"

namespace tovrin::host {

namespace photo_library_names = platform::channels::photo_library;
using platform::MethodCall;
using platform::MethodReply;

namespace {

// Listings, batches and reads may run side by side, as several calls may be outstanding.
constexpr int kWorkerThreads = 4;

// Returns nothing, so that a caller can answer and leave in one statement with return
// badArguments(...).
void badArguments(const MethodReply& reply, const char* message) {
  reply.error(QString::fromLatin1(photo_library_names::kBadArgs), QString::fromLatin1(message));
}

}  // namespace

// cache_ is built from library_, so library_ must stay declared before it in the class: members
// are initialised in the order of their declaration.
PhotoLibraryChannel::PhotoLibraryChannel(std::shared_ptr<platform::PhotoLibrary> library,
                                         platform::PhotoResourceManager& manager, const platform::Clock& clock)
    : library_(std::move(library)), manager_(manager), clock_(clock), cache_(library_) {
  workers_.setMaxThreadCount(kWorkerThreads);
}

// Tasks hold a plain this and do not keep the channel alive, so none may still be running when the
// members go.
PhotoLibraryChannel::~PhotoLibraryChannel() { workers_.waitForDone(); }

void PhotoLibraryChannel::registerWith(platform::MethodChannelRegistry& registry,
                                       std::shared_ptr<platform::PhotoLibrary> library) {
  // Passes only the library, so the channel works with the constructor's defaults: the simulated
  // resource manager and the system clock.
  install(platform::MethodChannel(QString::fromLatin1(photo_library_names::kName), registry),
          std::make_shared<PhotoLibraryChannel>(std::move(library)));
}

void PhotoLibraryChannel::install(const platform::MethodChannel& channel, std::shared_ptr<PhotoLibraryChannel> self) {
  // The handler's shared pointer is what keeps a channel made by registerWith alive. Dropping the
  // handler can therefore run the destructor, which blocks until the tasks are done.
  channel.setMethodCallHandler(
      [self = std::move(self)](const MethodCall& call, MethodReply reply) { self->handle(call, std::move(reply)); });
}

// Work beyond the pool's thread count queues up. Tasks may finish in another order than they were
// started, so a read sent before a listing has answered may run ahead of the cache's refill.
void PhotoLibraryChannel::inBackground(std::function<void()> work) { workers_.start(std::move(work)); }

void PhotoLibraryChannel::handle(const MethodCall& call, MethodReply reply) {
  const QString& method = call.method;
  if (method == QLatin1String(photo_library_names::kAuthorizationStatus)) {
    // The reply is captured by copy, since handle may have returned long before the task answers.
    inBackground([this, reply] { reply.success(library_->authorizationStatus()); });
  } else if (method == QLatin1String(photo_library_names::kRequestAccess)) {
    // No one is asked on this platform: the library answers for the user.
    inBackground([this, reply] { reply.success(library_->requestAccess()); });
  } else if (method == QLatin1String(photo_library_names::kPresentLimitedLibraryPicker)) {
    reply.success(false);
  } else if (method == QLatin1String(photo_library_names::kQueryPhotos)) {
    queryPhotos(std::move(reply));
  } else if (method == QLatin1String(photo_library_names::kLibraryFolder)) {
    libraryFolder(std::move(reply));
  } else if (method == QLatin1String(photo_library_names::kCopyBatch)) {
    copyBatch(call, std::move(reply));
  } else if (method == QLatin1String(photo_library_names::kReadData)) {
    readData(call, std::move(reply));
  } else if (method == QLatin1String(photo_library_names::kOriginalFilenames)) {
    originalFilenames(call, std::move(reply));
  } else if (method == QLatin1String(photo_library_names::kDeleteAssets)) {
    deleteAssets(call, std::move(reply));
  } else {
    reply.notImplemented();
  }
}

void PhotoLibraryChannel::queryPhotos(MethodReply reply) {
  inBackground([this, reply] {
    const QList<platform::PhotoAsset> assets = library_->fetchAssets();
    // Read once, so that all assets without dates get the same fallback time within one listing.
    const QDateTime now = clock_.now();
    const bool inPlace = library_->inPlaceFolder().has_value();
    QVariantList items;
    items.reserve(assets.size());
    QHash<QString, platform::PhotoResource> resources;
    resources.reserve(assets.size());
    for (const platform::PhotoAsset& asset : assets) {
      const std::optional<platform::PhotoResource> resource = originalResource(asset);
      // An asset without resources is left out of both the list and the cache's new content.
      if (!resource) continue;
      resources.insert(asset.id, *resource);
      items.append(listingItem(asset, *resource, now, inPlace));
    }
    // Done before the answer goes out, so that a caller acting on the list finds its resources
    // already handed to the cache.
    cache_.replace(std::move(resources));
    reply.success(items);
  });
}

void PhotoLibraryChannel::libraryFolder(MethodReply reply) {
  inBackground([this, reply] {
    const std::optional<QString> folder = library_->inPlaceFolder();
    // Having no folder is not an error: the answer is a success that carries an invalid QVariant.
    reply.success(folder ? QVariant(*folder) : QVariant());
  });
}

void PhotoLibraryChannel::copyBatch(const MethodCall& call, MethodReply reply) {
  const std::optional<QVariantList> elements = mapListArgument(call.arguments, QStringLiteral("items"));
  if (!elements) return badArguments(reply, "items is required");
  QList<ExportItem> items;
  items.reserve(elements->size());
  for (const QVariant& element : *elements) {
    // A malformed item is skipped without failing the call: of three maps with one lacking
    // "destPath", two are exported and the third is in neither result list. An element that is not
    // a map has already failed the whole call above.
    if (std::optional<ExportItem> item = exportItem(element)) items.append(std::move(*item));
  }
  const bool allowNetwork = flagArgument(call.arguments, QStringLiteral("allowNetwork"));
  // exportBatch blocks, so a batch holds one worker until its last write ends, while the writes
  // run on a pool of their own. Four batches side by side can thus have 4 × 6 = 24 writes in
  // flight, and other background calls wait meanwhile.
  inBackground([this, reply, items = std::move(items), allowNetwork] {
    const ExportResult result = exportBatch(items, allowNetwork, cache_, manager_);
    reply.success(
        QVariantMap{{QStringLiteral("succeeded"), result.succeeded}, {QStringLiteral("cloudOnly"), result.cloudOnly}});
  });
}

void PhotoLibraryChannel::readData(const MethodCall& call, MethodReply reply) {
  std::optional<QString> id = textArgument(call.arguments, QStringLiteral("id"));
  if (!id) return badArguments(reply, "id is required");
  const bool allowNetwork = flagArgument(call.arguments, QStringLiteral("allowNetwork"));
  inBackground([this, reply, id = std::move(*id), allowNetwork] {
    const std::optional<platform::PhotoResource> resource = cache_.cachedResource(id);
    // An id without a resource and a read that gives no data end alike, in a success with an
    // invalid QVariant.
    const std::optional<QByteArray> data = resource ? manager_.readData(*resource, allowNetwork) : std::nullopt;
    reply.success(data ? QVariant(*data) : QVariant());
  });
}

void PhotoLibraryChannel::originalFilenames(const MethodCall& call, MethodReply reply) {
  std::optional<QStringList> ids = textListArgument(call.arguments, QStringLiteral("ids"));
  if (!ids) return badArguments(reply, "ids is required");
  inBackground([this, reply, ids = std::move(*ids)] {
    QVariantMap names;
    for (const QString& id : ids) {
      const std::optional<platform::PhotoResource> resource = cache_.cachedResource(id);
      // Ids without a known name are left out, so three ids may bring back two names; a repeated
      // id has one entry.
      if (resource && !resource->filename.isEmpty()) names.insert(id, resource->filename);
    }
    reply.success(names);
  });
}

void PhotoLibraryChannel::deleteAssets(const MethodCall& call, MethodReply reply) {
  std::optional<QStringList> ids = textListArgument(call.arguments, QStringLiteral("ids"));
  if (!ids) return badArguments(reply, "ids is required");
  // Nothing to delete counts as done, so the library is not asked with an empty list.
  if (ids->isEmpty()) return reply.success(true);
  inBackground([this, reply, ids = std::move(*ids)] {
    // Only the outcome deleted answers true; any other becomes false, not a channel error.
    reply.success(library_->deleteAssets(ids) == platform::PhotoLibrary::Deletion::deleted);
  });
}

}  // namespace tovrin::host
