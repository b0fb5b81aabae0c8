// The host's end of the channel "tovrin_app/photo_library" over a photo library
// (platform/photo_library.h: the Pictures folder, or the simulated one of the tests):
// authorisation, listing, the folder of a library read in place, export in batches, reading,
// original file names and deletion.
//
// Threads: `handle` runs on the UI thread. Argument errors, "not implemented", the picker
// and the empty deletion are answered inside it; everything that touches the library runs on
// the channel's own worker threads and answers from there (the registry hands every answer
// back to the UI thread). The destructor waits for that work to finish.
#pragma once

#include <QThreadPool>
#include <memory>

#include "host/resource_cache.h"
#include "platform/clock.h"
#include "platform/method_channel.h"
#include "platform/photo_library.h"
#include "platform/photo_resource_manager.h"

namespace tovrin::host {

class PhotoLibraryChannel {
 public:
  // `manager` and `clock` must outlive the channel; `clock` gives the listing's fallback time.
  PhotoLibraryChannel(std::shared_ptr<platform::PhotoLibrary> library,
                      platform::PhotoResourceManager& manager = platform::PhotoResourceManager::simulated(),
                      const platform::Clock& clock = platform::Clock::system());
  PhotoLibraryChannel(const PhotoLibraryChannel&) = delete;
  PhotoLibraryChannel& operator=(const PhotoLibraryChannel&) = delete;
  ~PhotoLibraryChannel();

  // Makes a channel over `library` and installs it as the handler of "tovrin_app/photo_library"
  // in `registry`; the handler keeps it alive.
  static void registerWith(platform::MethodChannelRegistry& registry, std::shared_ptr<platform::PhotoLibrary> library);
  // Installs this channel as the handler of `channel`; the handler keeps it alive.
  static void install(const platform::MethodChannel& channel, std::shared_ptr<PhotoLibraryChannel> self);

  void handle(const platform::MethodCall& call, platform::MethodReply reply);

 private:
  void queryPhotos(platform::MethodReply reply);
  void libraryFolder(platform::MethodReply reply);
  void copyBatch(const platform::MethodCall& call, platform::MethodReply reply);
  void readData(const platform::MethodCall& call, platform::MethodReply reply);
  void originalFilenames(const platform::MethodCall& call, platform::MethodReply reply);
  void deleteAssets(const platform::MethodCall& call, platform::MethodReply reply);

  // Runs `work` on the channel's worker threads.
  void inBackground(std::function<void()> work);

  std::shared_ptr<platform::PhotoLibrary> library_;
  platform::PhotoResourceManager& manager_;
  const platform::Clock& clock_;
  ResourceCache cache_;
  QThreadPool workers_;  // last member: destroyed, and so waited for, first
};

}  // namespace tovrin::host
