/*
 * Builds the version line once, in the constructor, from a function that supplies the package
 * facts and one that words the label. Later theme changes only recolour it.
 */
#include "widgets/app_version_text.h"

#include "services/about/build_info.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

std::optional<PackageInfo> PackageInfo::running() {
  return PackageInfo{BuildInfo::version(), BuildInfo::buildNumber()};
}

QString AppVersionText::versionText(const PackageInfo& info) {
  if (info.buildNumber.isEmpty()) return info.version;
  return info.version + QStringLiteral(" (") + info.buildNumber + QStringLiteral(")");
}

AppVersionText::AppVersionText(Label label, PackageFacts facts, QWidget* parent) : QLabel(parent) {
  setFont(textFont(TextStyle::bodySmall));
  restyle();
  connect(&Theme::instance(), &Theme::changed, this, &AppVersionText::restyle);
  // An empty function counts as unknown facts, the same as one that returns nothing.
  const std::optional<PackageInfo> info = facts ? facts() : std::nullopt;
  if (info) setText(label(versionText(*info)));
  // An explicit hide lasts when the parent is shown later, so the line takes no room.
  if (!info) hide();
}

void AppVersionText::restyle() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Theme::instance().color(ColorRole::onSurfaceVariant));
  setPalette(colours);
}

}  // namespace tovrin::app
