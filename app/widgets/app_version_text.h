// The application's version as a line of small text: the label made from the version, the
// version followed by " (", the build number and ")" when there is a build number. Nothing is
// shown until the package facts are known, nor when they cannot be told.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include <QLabel>

namespace tovrin::app {

// The version and build number of the running package.
struct PackageInfo {
  QString version;
  QString buildNumber;

  // The build's own (services/about/build_info.h).
  static std::optional<PackageInfo> running();
};

class AppVersionText final : public QLabel {
  Q_OBJECT

 public:
  using Label = std::function<QString(const QString& versionText)>;
  using PackageFacts = std::function<std::optional<PackageInfo>()>;

  explicit AppVersionText(Label label, PackageFacts facts = &PackageInfo::running, QWidget* parent = nullptr);

  // "1.2.0 (57)", or "1.2.0" for an empty build number.
  static QString versionText(const PackageInfo& info);

 private:
  void restyle();
};

}  // namespace tovrin::app
