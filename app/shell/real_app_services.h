// The application's own set of services: the real implementation of every interface, made
// once by start-up and kept for the life of the window.
#pragma once

#include <memory>

#include "services/app_services.h"

namespace tovrin::app {

// Sole owner of the twelve services. The accessors hand out plain references, so whatever keeps
// one must be gone before this object is.
class RealAppServices final : public AppServices {
 public:
  RealAppServices();
  ~RealAppServices() override;

  // The accessors dereference without a test, so they count on each factory having returned an
  // object and not null.
  SettingsService& settings() override { return *settings_; }
  LibraryClient& library() override { return *library_; }
  TrashService& trash() override { return *trash_; }
  PhotoSources& photoSources() override { return *photoSources_; }
  SystemProbes& probes() override { return *probes_; }
  DiagnosticsService& diagnostics() override { return *diagnostics_; }
  UsageStatistics& usage() override { return *usage_; }
  NoticeService& notices() override { return *notices_; }
  Recommending& recommending() override { return *recommending_; }
  UiClock& clock() override { return *clock_; }
  Desktop& desktop() override { return *desktop_; }
  CommitServices& commit() override { return *commit_; }

 private:
  // Members are built from top to bottom and destroyed from bottom to top: settings_ is made first
  // and goes last. Moving a line here changes both orders, whatever the constructor's list says.
  std::unique_ptr<SettingsService> settings_;
  std::unique_ptr<LibraryClient> library_;
  std::unique_ptr<TrashService> trash_;
  std::unique_ptr<PhotoSources> photoSources_;
  std::unique_ptr<SystemProbes> probes_;
  std::unique_ptr<DiagnosticsService> diagnostics_;
  std::unique_ptr<UsageStatistics> usage_;
  std::unique_ptr<NoticeService> notices_;
  std::unique_ptr<Recommending> recommending_;
  std::unique_ptr<UiClock> clock_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<CommitServices> commit_;
};

}  // namespace tovrin::app
