/*
 * Turns the build's string macros into QStrings. The page addresses are the website with a fixed
 * path appended, so a website value ending in a slash would give a double slash.
 */
#include "services/about/maker_info.h"

#include <QUrl>

#if !defined(TOVRIN_WEBSITE) || !defined(TOVRIN_SUPPORT_EMAIL) || !defined(TOVRIN_LEGAL_LINE) || !defined(TOVRIN_MAKER)
#error "the maker's facts are set in app/CMakeLists.txt"
#endif

namespace tovrin::app {

QString MakerInfo::website() { return QString::fromUtf8(TOVRIN_WEBSITE); }

QString MakerInfo::websiteLabel() {
  // QUrl splits the address, so the label drops a port or query along with the scheme.
  const QUrl address(website());
  return address.host() + address.path();
}

QString MakerInfo::privacyPage() { return website() + QStringLiteral("/privacy"); }
QString MakerInfo::termsPage() { return website() + QStringLiteral("/terms"); }
QString MakerInfo::downloadPage() { return website() + QStringLiteral("/download"); }
QString MakerInfo::supportEmail() { return QString::fromUtf8(TOVRIN_SUPPORT_EMAIL); }
QString MakerInfo::legalLine() { return QString::fromUtf8(TOVRIN_LEGAL_LINE); }
QString MakerInfo::makerName() { return QString::fromUtf8(TOVRIN_MAKER); }

}  // namespace tovrin::app
