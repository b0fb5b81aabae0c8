// The update checker: asks the maker's endpoint for the update manifest and tells whether a
// newer release exists for this platform. A change notifier: `changed` is emitted twice per
// check (when it starts and when it ends), whatever the outcome.
//
//   UpdateChecker checker(QStringLiteral("directDmg"));
//   QObject::connect(&checker, &UpdateChecker::changed, view, [&] { show(checker.status()); });
//   auto task = checker.check();  // never fails; a failure ends as upToDate
//
// Lives on the UI thread; the request is awaited there. Checks may overlap: the one that
// finishes last sets the final status.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QSysInfo>
#include <chrono>
#include <optional>

#include "services/updates/update_check_status.h"
#include "services/updates/update_manifest.h"

namespace tovrin::app {

// The key of this platform's release record in the manifest: "linux-" and the processor
// architecture the running build was made for, in the manifest's words ("linux-x64",
// "linux-arm64"; QSysInfo's name for any other).
inline QString updatePlatformKey(const QString& cpuArchitecture = QSysInfo::buildCpuArchitecture()) {
  static const QHash<QString, QString> kManifestNames{{QStringLiteral("x86_64"), QStringLiteral("x64")},
                                                      {QStringLiteral("arm64"), QStringLiteral("arm64")},
                                                      {QStringLiteral("i386"), QStringLiteral("x86")}};
  return QStringLiteral("linux-") + kManifestNames.value(cpuArchitecture, cpuArchitecture);
}

// The largest manifest body read (4 MiB, a thousand times a real manifest). A longer answer
// is cut off as soon as it passes this and fails the check, so an endpoint cannot make the
// application hold an answer of any size.
inline constexpr qint64 kMaxManifestBytes = 4 << 20;

// What the running build says about itself, sent with the request.
struct BundleInfo {
  QString version;      // without the build number, such as "1.0.0"
  QString buildNumber;  // such as "1"

  // The running build's (services/about/build_info.h).
  static BundleInfo running();
};

class UpdateChecker : public QObject {
  Q_OBJECT

 public:
  // `channel`: the name of the build's distribution channel, sent as "c".
  explicit UpdateChecker(QString channel, QObject* parent = nullptr);

  UpdateCheckStatus status() const { return status_; }
  // The newer release; present only while the status is updateAvailable.
  const std::optional<UpdateRelease>& release() const { return release_; }
  // The "productName" of the last manifest received; kept across failed checks.
  const std::optional<QString>& productName() const { return productName_; }
  // Whether the last check to finish ended in a failure (network, time limit, address, body),
  // which leaves the status upToDate, quiet; an answer other than 200 is no failure.
  bool lastCheckFailed() const { return lastCheckFailed_; }
  const QString& channel() const { return channel_; }

  // The base address of the manifest; starts as `defaultUpdateEndpoint()`.
  const QString& baseEndpoint() const { return baseEndpoint_; }
  void setBaseEndpoint(const QString& endpoint) { baseEndpoint_ = endpoint; }
  // How long one request may take in all before it is abandoned (5 s).
  void setRequestLimit(std::chrono::milliseconds limit) { requestLimit_ = limit; }
  // The running build's facts; `BundleInfo::running()` unless set.
  void setBundleInfo(const BundleInfo& info) { bundleInfo_ = info; }

  // Runs one check: checking, then updateAvailable or upToDate. Never throws.
  QCoro::Task<> check();

  // The manifest for `platformKey`; none when the endpoint answers with a status other
  // than 200. Throws on an address that is neither https nor loopback, a network failure,
  // the time limit, a body longer than kMaxManifestBytes (declared or received; the transfer
  // is aborted then) and a body that is no valid manifest (InvalidUpdateManifest).
  QCoro::Task<std::optional<UpdateManifest>> fetchManifest(QString platformKey, BundleInfo bundle);

  // Whether `candidate` is a greater version than `current`; false when either is not of the
  // strict version form (services/updates/release_version.h).
  static bool isNewer(const QString& candidate, const QString& current);

 signals:
  // The status was set (twice per check).
  void changed();

 private:
  QUrl manifestUrl(const QString& platformKey, const BundleInfo& bundle) const;
  void finish(std::optional<UpdateRelease> newer, bool failed);

  QString channel_;
  QString baseEndpoint_;
  QString applicationSegment_ = QStringLiteral("app");
  std::chrono::milliseconds requestLimit_{5000};
  std::optional<BundleInfo> bundleInfo_;
  UpdateCheckStatus status_ = UpdateCheckStatus::idle;
  std::optional<UpdateRelease> release_;
  std::optional<QString> productName_;
  bool lastCheckFailed_ = false;
  QNetworkAccessManager network_;
};

}  // namespace tovrin::app
