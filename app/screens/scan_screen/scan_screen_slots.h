// The places of the home screen that other parts of the application fill: each is optional,
// and an empty one shows nothing or does nothing. Start-up fills those that exist; tests fill
// the ones they drive.
#pragma once

#include <qcoro/qcorotask.h>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "bridge/records.h"
#include "services/photos/scan_dates.h"
#include "services/settings/app_settings.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

class ScanScreen;

// How the photo-library scan is started: by the Photos button (defaults) or as a follow-up.
struct PhotosScanOptions {
  bool forceScopeStep = false;  // ask for the date scope again
  bool allowNetwork = false;    // download cloud-only originals
};

// What the summary page of a completed scan is given.
struct ScanSummaryRequest {
  QStringList roots;  // the run's folders (for a library scan, its export folder)
  bridge::ScanSummaryDto summary;
  AppSettings settings;  // the settings the run scanned with
  QStringList lowerPriorityRoots;
  ScanSource scanSource = ScanSource::folders;
  std::optional<ScanDates> dates;       // library sources only
  std::optional<QString> pickedFolder;  // a picked Android folder's name
};

struct ScanScreenSlots {
  // The photo-library scan flow, run under the screen's request guard.
  std::function<QCoro::Task<>(ScanScreen& screen, PhotosScanOptions options)> photosFlow;
  // The summary page of a completed scan (owned by the navigator once pushed); it answers an
  // optional ScanSummaryFollowUp.
  std::function<QWidget*(const ScanSummaryRequest& request)> summaryPage;
  // The date control under the Photos button: a widget showing `dates`, calling `changed`.
  std::function<QWidget*(const ScanDates& dates, std::function<void(ScanDates)> changed)> datesControl;
  // Opens the system's photo-library permission settings (the permission card's button).
  std::function<void()> openPhotoPermissionSettings;
  // The trash button of the title bar.
  std::function<QWidget*()> trashButton;
  // The offer of a diagnostics report after an unclean shutdown, over `screen`.
  std::function<QCoro::Task<>(QWidget* screen)> diagnosticsOffer;
};

}  // namespace tovrin::app
