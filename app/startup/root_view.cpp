/*
 * Assembles the root navigator with its home page and two named routes, and connects the screens
 * by giving each one factories for the pages it leads to: scan to summary, summary to review,
 * review to swipe review. A factory runs only when its screen calls it, so later pages are built
 * from the data handed over at that moment. The factories hold a plain pointer or reference to the
 * services, which RootView owns and which must outlive the pages. Without services, placeholders
 * take the pages' places.
 */
#include "startup/root_view.h"

#include <QVBoxLayout>

#include "screens/about/about_screen.h"
#include "screens/commit/commit_hand_over.h"
#include "screens/commit/open_photos_app.h"
#include "screens/commit/widget_after_commit_prompts.h"
#include "screens/review/review_screen.h"
#include "screens/scan_screen/photos_scan_flow.h"
#include "screens/scan_screen/scan_screen.h"
#include "screens/scan_summary/scan_summary_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/swipe_review/swipe_review_screen.h"
#include "screens/trash_screen/trash_icon_button.h"
#include "shell/navigator_key.h"
#include "startup/permission_settings.h"
#include "widgets/diagnostics_report_prompt.h"
#include "widgets/placeholder_page.h"
#include "widgets/scan_scope_widgets/scan_dates_control.h"

namespace tovrin::app {

namespace {

// The trash button of a screen's title bar; its trash screen's "Open Photos" opens the photo
// library in the file manager.
std::function<QWidget*()> trashButtonOn(AppServices* services) {
  // The pointer is dereferenced when the button is made, so it must not be null; the callers all
  // sit in makeHomePage's branch that has checked it. Each call makes a new button with its own
  // screen parts.
  return [services] {
    TrashScreenParts screen;
    screen.openPhotosApp = [services] { return openPhotosApp(services->desktop()); };
    return new TrashIconButton(*services, std::move(screen));
  };
}

QWidget* makeHomePage(AppServices* services) {
  if (services != nullptr) {
    ScanScreenSlots parts;
    parts.summaryPage = [services](const ScanSummaryRequest& request) {
      ScanSummarySlots summaryParts;
      summaryParts.reviewPage = [services](const ScanSummaryRequest& scanned, const AppSettings& settings,
                                           std::shared_ptr<CommittedPhotos> committed) {
        // Filled anew on each call, because the parts are moved into the review screen and cannot
        // serve a second one.
        ReviewScreenSlots reviewParts;
        reviewParts.trashButton = trashButtonOn(services);
        reviewParts.commitFlow = commitHandOverFor(std::make_shared<WidgetAfterCommitPrompts>(*services));
        reviewParts.swipeReviewPage = [services](SwipeReviewRequest swipe) -> QWidget* {
          return new SwipeReviewScreen(*services, std::move(swipe));
        };
        // Built from the request the summary hands back, not from the one it was opened with.
        // Moving `committed` passes on a shared reference, so the photos' record itself is not
        // copied.
        return new ReviewScreen(*services, scanned.summary, settings,
                                ReviewScan{scanned.roots, scanned.lowerPriorityRoots, scanned.scanSource,
                                           scanned.pickedFolder, std::move(committed)},
                                std::move(reviewParts));
      };
      summaryParts.trashButton = trashButtonOn(services);
      return new ScanSummaryScreen(*services, request, std::move(summaryParts));
    };
    parts.trashButton = trashButtonOn(services);
    parts.photosFlow = photosScanFlow(*services);
    parts.datesControl = [](const ScanDates& dates, std::function<void(ScanDates)> changed) -> QWidget* {
      return new ScanDatesControl(dates, std::move(changed));
    };
    parts.openPhotoPermissionSettings = [services] { openPhotoPermissionSettings(services->desktop()); };
    parts.diagnosticsOffer = [services](QWidget* screen) {
      return offerDiagnosticsReport(screen, *services, DiagnosticsReportReason::uncleanShutdown);
    };
    return new ScanScreen(*services, std::move(parts));
  }
  // The title is given as a function of the texts, so it comes from the localisation the page
  // supplies rather than from a string fixed here.
  return new PlaceholderPage(QStringLiteral("home"),
                             [](const AppLocalizations& texts) { return texts.scanScreenSelectLibrariesTitle(); });
}

QWidget* makeSettingsPage(AppServices& services) {
  // Starts from the defaults and replaces only the about page, which needs these services.
  SettingsScreenSlots parts = defaultSettingsScreenSlots();
  // Capturing the reference parameter binds to the services object itself, so the lambda stays
  // valid after this function returns.
  parts.aboutPage = [&services] { return new AboutScreen(services); };
  return new SettingsScreen(services, std::move(parts));
}

}  // namespace

RootView::RootView(std::unique_ptr<AppServices> services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("rootView"));
  // Reads the member, already set by the initialiser list; the parameter of nearly the same name
  // has been moved from and is null by now.
  navigator_ = new Navigator(makeHomePage(services_.get()), this);
  navigator_->setObjectName(QStringLiteral("rootNavigator"));
  // The two branches return different pointer types, so the lambda has to state QWidget* as its
  // result.
  navigator_->registerRoute(QStringLiteral("/settings"), [services = services_.get()]() -> QWidget* {
    if (services != nullptr) return makeSettingsPage(*services);
    return new PlaceholderPage(QStringLiteral("settings"),
                               [](const AppLocalizations& texts) { return texts.commonSettings(); });
  });
  navigator_->registerRoute(QStringLiteral("/about"), [services = services_.get()]() -> QWidget* {
    if (services != nullptr) return new AboutScreen(*services);
    return new PlaceholderPage(QStringLiteral("about"),
                               [](const AppLocalizations& texts) { return texts.commonAbout(); });
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(navigator_);

  // Published last, when the home page and both routes are in place, so a menu call that finds the
  // navigator through this key can push "/settings" or "/about" straight away.
  rootNavigatorKey().setNavigator(navigator_);
}

// The pages use the services until they are gone: destroy them first.
RootView::~RootView() { delete navigator_; }

}  // namespace tovrin::app
