// Screenshot states of the scan summary on fake services: a full summary (every row, the
// breakdown and the skipped files open, the usage notice), an empty scan, a library scan with
// its coverage banner, the savings card under 420 wide, the download question with its
// warning, the rescan dialog at 30 of 120, and the snackbar of a cancelled rescan.
#include <QAbstractButton>
#include <QApplication>
#include <QVBoxLayout>

#include "screens/scan_summary/savings_card.h"
#include "screens/scan_summary/scan_summary_screen.h"
#include "screens/scan_summary_follow_up.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

bridge::PhotoDto photo(int64_t id, qint64 bytes, bool keeper = false) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = "/home/alex/Pictures/IMG_" + std::to_string(1000 + id) + ".jpg";
  photo.fileSize = bytes;
  photo.isKeeper = keeper;
  return photo;
}

// `count` groups of `kind` with `members` photos of `bytes` each, the first the keeper.
void addGroups(bridge::ScanSummaryDto& summary, const std::string& kind, int count, int members, qint64 bytes,
               bool burst = false) {
  for (int g = 0; g < count; ++g) {
    bridge::GroupDto group;
    group.id = static_cast<int64_t>(summary.groups.size()) + 1;
    group.kind = kind;
    group.isBurst = burst;
    for (int m = 0; m < members; ++m) group.photos.push_back(photo(group.id * 100 + m, bytes, m == 0));
    summary.groups.push_back(group);
  }
}

void addPhotos(std::vector<bridge::PhotoDto>& list, int count, qint64 bytes, int64_t firstId) {
  for (int i = 0; i < count; ++i) list.push_back(photo(firstId + i, bytes));
}

bridge::ScanSummaryDto fullSummary() {
  bridge::ScanSummaryDto summary;
  addGroups(summary, "exact_duplicate", 42, 2, 3 * kMiB);
  addGroups(summary, "similar", 120, 4, 4 * kMiB);
  addGroups(summary, "similar", 18, 6, 5 * kMiB, true);
  addPhotos(summary.screenshots, 64, kMiB / 2, 50000);
  addPhotos(summary.unusable, 37, 3 * kMiB, 60000);
  addPhotos(summary.ungrouped, 1900, 4 * kMiB, 70000);
  summary.totalPhotos = 2084 + 108;
  summary.elapsedSeconds = 83.4;
  summary.earlierScanMatches = 3;
  summary.decodeErrors = 3;
  summary.decodeErrorDetails = {{"/home/alex/Pictures/broken/IMG_0001.jpg", "Premature end of JPEG file"},
                                {"/home/alex/Pictures/broken/scan-04.tif", "Unsupported TIFF compression"},
                                {"/home/alex/Pictures/2019/DSC_4410.NEF", "No embedded preview"}};
  summary.heicCodecMissing = 2;
  summary.previouslyKeptExcluded = 12;
  summary.dehydratedSkipped = 9;
  summary.dehydratedSkippedBytes = 61 * kMiB;
  return summary;
}

app::ScanSummaryRequest folderRequest(bridge::ScanSummaryDto summary) {
  app::ScanSummaryRequest request;
  request.roots = {QStringLiteral("/home/alex/Pictures")};
  request.summary = std::move(summary);
  request.settings.splitBurstsTab = true;
  return request;
}

// The summary over a root page of a navigator filling the window, on fake services that live
// as long as the window; the window's snackbars stand still.
app::ScanSummaryScreen* showSummary(ScreenshotShot& shot, app::ScanSummaryRequest request,
                                    const std::function<void(testing::FakeAppServices&)>& prepare = {}) {
  auto* services = new testing::FakeAppServices;
  services->settingsFake.stored = request.settings;  // the settings the scan ran with, as stored
  if (prepare) prepare(*services);
  QObject::connect(shot.window, &QObject::destroyed, [services] { delete services; });
  app::SnackbarQueue::install(shot.window, services->clockFake);
  auto* navigator = new app::Navigator(new QWidget);
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(navigator);
  auto* screen = new app::ScanSummaryScreen(*services, std::move(request));
  navigator->push<app::ScanSummaryFollowUp>(screen);
  return screen;
}

void press(QWidget* screen, const char* name) {
  QApplication::processEvents();
  if (auto* button = screen->window()->findChild<QAbstractButton*>(QString::fromLatin1(name))) button->click();
  QApplication::processEvents();
}

const ScreenshotRegistration kFull(QStringLiteral("summary_full"), [](ScreenshotShot& shot) {
  app::ScanSummaryScreen* screen = showSummary(shot, folderRequest(fullSummary()),
                                               [](testing::FakeAppServices& s) { s.usageFake.noticeDue = true; });
  press(screen, "summary.breakdownToggle");
  press(screen, "summary.skippedToggle");
});

const ScreenshotRegistration kSummaryEmpty(QStringLiteral("summary_empty_scan"), [](ScreenshotShot& shot) {
  bridge::ScanSummaryDto summary;
  summary.elapsedSeconds = 0.2;
  showSummary(shot, folderRequest(summary));
});

const ScreenshotRegistration kLibrary(QStringLiteral("summary_library_banner"), [](ScreenshotShot& shot) {
  bridge::ScanSummaryDto summary = fullSummary();
  summary.decodeErrors = 0;
  summary.decodeErrorDetails.clear();
  summary.heicCodecMissing = 0;
  summary.previouslyKeptExcluded = 0;
  summary.dehydratedSkipped = 214;
  app::ScanSummaryRequest request = folderRequest(summary);
  request.scanSource = app::ScanSource::applePhotos;
  request.dates = app::ScanDates::preset(app::ScanDatePreset::lastYear);
  showSummary(shot, request);
});

const ScreenshotRegistration kNarrowCard(QStringLiteral("summary_card_narrow"), [](ScreenshotShot& shot) {
  const app::SummaryFigures figures = app::computeSummaryFigures(fullSummary(), true);
  auto* column = new QVBoxLayout(shot.window);
  column->setContentsMargins(20, 20, 20, 20);
  auto* card = new app::SavingsCard(figures, new QWidget);
  card->setFixedWidth(380);
  column->addWidget(card, 0, Qt::AlignLeft | Qt::AlignTop);
  column->addStretch(1);
});

const ScreenshotRegistration kDownload(QStringLiteral("summary_download_confirmation"), [](ScreenshotShot& shot) {
  app::ScanSummaryScreen* screen = showSummary(shot, folderRequest(fullSummary()),
                                               [](testing::FakeAppServices& s) { s.probesFake.freeBytes = 40 * kMiB; });
  press(screen, "summary.downloadCloudFiles");
});

// The rescan with kept photos, its scan at 30 of 120.
testing::FakeAppServices* rescanning(ScreenshotShot& shot) {
  testing::FakeAppServices* services = nullptr;
  app::ScanSummaryScreen* screen =
      showSummary(shot, folderRequest(fullSummary()), [&](testing::FakeAppServices& s) { services = &s; });
  press(screen, "summary.showKeptPhotos");
  if (auto scan = services->libraryFake.lastScan()) scan->progress(QStringLiteral("analyzing"), 30, 120);
  QApplication::processEvents();
  return services;
}

const ScreenshotRegistration kRescan(QStringLiteral("summary_rescan_progress"),
                                     [](ScreenshotShot& shot) { rescanning(shot); });

const ScreenshotRegistration kCancelled(QStringLiteral("summary_rescan_cancelled"), [](ScreenshotShot& shot) {
  shot.window->show();  // the snackbar stands above the bottom bar only once that is shown
  rescanning(shot);
  press(shot.window, "scanProgress.cancel");
  QApplication::processEvents();
});

}  // namespace
}  // namespace tovrin::tools
