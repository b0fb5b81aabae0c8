// The maker's facts the application shows: its website, support address, legal line and
// name. They are values of the build (the CMake cache variables TOVRIN_WEBSITE,
// TOVRIN_SUPPORT_EMAIL, TOVRIN_LEGAL_LINE and TOVRIN_MAKER in app/CMakeLists.txt), read only here.
#pragma once

#include <QString>

namespace tovrin::app {

struct MakerInfo {
  // The product's website, without a trailing slash ("https://quorvelworks.com/tovrin").
  static QString website();
  // The website's address without its scheme, as a link's label ("quorvelworks.com/tovrin").
  static QString websiteLabel();
  static QString privacyPage();   // website() + "/privacy"
  static QString termsPage();     // website() + "/terms"
  static QString downloadPage();  // website() + "/download"
  // The address support answers at.
  static QString supportEmail();
  // The maker's legal line ("© 2026 QuorvelWorks"), shown on the licence page.
  static QString legalLine();
  // The maker's name, as the attribution sentence names it.
  static QString makerName();
};

}  // namespace tovrin::app
