// The about page: the product's icon, name and version, the update check of the
// direct-download build (or the note that the store manages updates), links to the website,
// support, sharing, rating, the privacy and terms pages and the third-party notices, and two
// short statements (the analysis stays on the device; who makes the product). Its controls are
// named "about.<name>" ("about.shareApp", "about.rateApp", "about.website", ...).
//
// Ownership: the navigator owns the page; `services` outlive it. UI thread only.
#pragma once

#include <QWidget>
#include <functional>

#include "services/app_services.h"
#include "widgets/app_version_text.h"

class QVBoxLayout;

namespace tovrin::app {

struct AboutScreenSlots {
  // The running package's version and build number.
  AppVersionText::PackageFacts packageInfo = &PackageInfo::running;
  // The notices page the "Third-Party Notices" link pushes.
  std::function<QWidget*()> noticesPage;
};

// The parts start-up gives: the build's facts and the notices of the process's registry.
AboutScreenSlots defaultAboutScreenSlots();

class AboutScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit AboutScreen(AppServices& services, AboutScreenSlots parts = defaultAboutScreenSlots(),
                       QWidget* parent = nullptr);

 private:
  void addProductMark(QVBoxLayout* column);
  void pushNotices();

  AppServices& services_;
  AboutScreenSlots slots_;
};

}  // namespace tovrin::app
