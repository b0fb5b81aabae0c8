// A whole set of fake services for a screen under test or a screenshot state: each fake is a
// public member the test sets up and inspects (`services.trashFake.entries = ...`), and the
// AppServices accessors hand them to the screen. A test that goes through the built library
// sets `libraryInstead`, which library() then hands out instead of the fake.
#pragma once

#include "services/app_services.h"
#include "support/fakes/fake_commit_services.h"
#include "support/fakes/fake_desktop.h"
#include "support/fakes/fake_diagnostics_service.h"
#include "support/fakes/fake_library_client.h"
#include "support/fakes/fake_notice_service.h"
#include "support/fakes/fake_photo_sources.h"
#include "support/fakes/fake_recommending.h"
#include "support/fakes/fake_settings_service.h"
#include "support/fakes/fake_system_probes.h"
#include "support/fakes/fake_trash_service.h"
#include "support/fakes/fake_ui_clock.h"
#include "support/fakes/fake_usage_statistics.h"

namespace tovrin::testing {

class FakeAppServices final : public app::AppServices {
 public:
  app::SettingsService& settings() override { return settingsFake; }
  app::LibraryClient& library() override { return libraryInstead ? *libraryInstead : libraryFake; }
  app::TrashService& trash() override { return trashInstead ? *trashInstead : trashFake; }
  app::PhotoSources& photoSources() override { return photoSourcesInstead ? *photoSourcesInstead : photoSourcesFake; }
  app::SystemProbes& probes() override { return probesFake; }
  app::DiagnosticsService& diagnostics() override { return diagnosticsFake; }
  app::UsageStatistics& usage() override { return usageFake; }
  app::NoticeService& notices() override { return noticesFake; }
  app::Recommending& recommending() override { return recommendingFake; }
  app::UiClock& clock() override { return clockFake; }
  app::Desktop& desktop() override { return desktopFake; }
  app::CommitServices& commit() override { return commitFake; }

  FakeSettingsService settingsFake;
  FakeLibraryClient libraryFake;
  FakeTrashService trashFake;
  FakePhotoSources photoSourcesFake;
  FakeSystemProbes probesFake;
  FakeDiagnosticsService diagnosticsFake;
  FakeUsageStatistics usageFake;
  FakeNoticeService noticesFake;
  FakeRecommending recommendingFake;
  FakeUiClock clockFake;
  FakeDesktop desktopFake;
  // A trash service in the fake's place (a real one over a test's trash front); not owned.
  app::TrashService* trashInstead = nullptr;
  // A library client in the fake\'s place (the built library\'s); not owned.
  app::LibraryClient* libraryInstead = nullptr;
  // Photo sources in the fake's place (the real ones over a test's photo library); not owned.
  app::PhotoSources* photoSourcesInstead = nullptr;
  FakeCommitServices commitFake{libraryFake, trashFake};
};

}  // namespace tovrin::testing
