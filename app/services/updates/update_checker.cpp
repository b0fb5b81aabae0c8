/*
 * Fetches the update manifest over the network and turns it into a status, an optional newer
 * release and a changed signal. check sets the checking state, awaits fetchManifest, compares the
 * platform's release with the running version and leaves the final state to finish. fetchManifest
 * limits each request in time and size by aborting the reply, which ends the await; the code after
 * it then works out why the reply ended. Its exceptions become a quiet failure in check.
 */
#include "services/updates/update_checker.h"

#include <qcoro/qcoronetworkreply.h>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <stdexcept>
#include <string>

#include "packages/ui_kit/manifest_body.h"
#include "services/about/build_info.h"
#include "services/updates/release_version.h"
#include "services/updates/update_endpoint.h"

namespace tovrin::app {
namespace {

// Deletes the reply when the request's frame ends, unless its manager took it down first.
struct ReplyGuard {
  // A QPointer, because the reply belongs to network_ and goes with it when the checker is
  // destroyed; it then reads as null instead of dangling.
  QPointer<QNetworkReply> reply;
  ~ReplyGuard() {
    if (reply) reply->deleteLater();
  }
};

// Aborts `reply` once its body, announced or received, passes kMaxManifestBytes, and
// remembers that it did.
class BodyCap {
 public:
  explicit BodyCap(QNetworkReply* reply)
      : announced_(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                                    [this, reply] {
                                      // Lets an oversized body be refused from its announced
                                      // length, before it arrives. Without that header the
                                      // received count below does the work.
                                      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                                      if (length.isValid()) cutOffAbove(reply, length.toLongLong());
                                    })),
        received_(QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                                   [this, reply](qint64 received, qint64) { cutOffAbove(reply, received); })) {}
  // The reply may outlive the request's frame by a turn of the event loop.
  ~BodyCap() {
    QObject::disconnect(announced_);
    QObject::disconnect(received_);
  }
  // The connected lambdas hold `this`, so the object must stay at one address.
  BodyCap(const BodyCap&) = delete;
  BodyCap& operator=(const BodyCap&) = delete;

  bool exceeded() const { return exceeded_; }

 private:
  void cutOffAbove(QNetworkReply* reply, qint64 bytes) {
    // A body of exactly 4194304 bytes passes; one more cuts it off. The flag is set before abort,
    // because abort emits signals at once and the reason must already be recorded.
    if (exceeded_ || bytes <= kMaxManifestBytes) return;
    exceeded_ = true;
    reply->abort();
  }
  bool exceeded_ = false;
  QMetaObject::Connection announced_;
  QMetaObject::Connection received_;
};

std::runtime_error manifestTooLong() {
  return std::runtime_error("the update manifest is longer than " + std::to_string(kMaxManifestBytes) + " bytes");
}

}  // namespace

BundleInfo BundleInfo::running() { return {BuildInfo::version(), BuildInfo::buildNumber()}; }

UpdateChecker::UpdateChecker(QString channel, QObject* parent)
    : QObject(parent), channel_(std::move(channel)), baseEndpoint_(defaultUpdateEndpoint()) {}

// "1.10.0" is newer than "1.9.2", since 10 and 9 compare as numbers. "v1.10.0" does not parse and
// so is never newer.
bool UpdateChecker::isNewer(const QString& candidate, const QString& current) {
  const auto newer = ReleaseVersion::parse(candidate);
  const auto running = ReleaseVersion::parse(current);
  return newer && running && compareReleaseVersions(*newer, *running) > 0;
}

QCoro::Task<> UpdateChecker::check() {
  status_ = UpdateCheckStatus::checking;
  emit changed();
  // The checker may be destroyed while the request is awaited, so `self` is tested before members
  // are touched again.
  QPointer<UpdateChecker> self(this);
  std::optional<UpdateRelease> newer;
  bool failed = false;
  try {
    // Taken once, so the version sent and the version compared are the same even if setBundleInfo
    // is called during the request.
    const BundleInfo bundle = bundleInfo_.value_or(BundleInfo::running());
    auto fetching = fetchManifest(updatePlatformKey(), bundle);
    const std::optional<UpdateManifest> manifest = co_await fetching;
    if (!self) co_return;
    if (manifest) {
      productName_ = manifest->productName();
      auto release = (*manifest)[updatePlatformKey()];
      // A manifest without a record for this platform, or with an equal or older version, leaves
      // `newer` empty and ends as upToDate.
      if (release && isNewer(release->latest, bundle.version)) newer = std::move(release);
    }
  } catch (const std::exception&) {
    // A failed check keeps the quiet status of an up-to-date one; nothing reaches the caller.
    failed = true;
  }
  // Needed besides the test inside the try, which an exception from the await skips.
  if (!self) co_return;
  finish(std::move(newer), failed);
}

void UpdateChecker::finish(std::optional<UpdateRelease> newer, bool failed) {
  // All three fields are set before the signal, so a listener reads a matching status, release and
  // failure flag.
  lastCheckFailed_ = failed;
  status_ = newer ? UpdateCheckStatus::updateAvailable : UpdateCheckStatus::upToDate;
  release_ = std::move(newer);
  emit changed();
}

// With base B the result looks like
// B/app/updates/manifest.json?p=linux-x64&v=1.0.0&b=1&c=directDmg.
QUrl UpdateChecker::manifestUrl(const QString& platformKey, const BundleInfo& bundle) const {
  QUrl url(baseEndpoint_ + QLatin1Char('/') + applicationSegment_ + QStringLiteral("/updates/manifest.json"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("p"), platformKey);
  query.addQueryItem(QStringLiteral("v"), bundle.version);
  query.addQueryItem(QStringLiteral("b"), bundle.buildNumber);
  query.addQueryItem(QStringLiteral("c"), channel_);
  url.setQuery(query);
  return url;
}

// The parameters are taken by value because the coroutine's frame keeps them across the await,
// when a caller's originals may be gone.
QCoro::Task<std::optional<UpdateManifest>> UpdateChecker::fetchManifest(QString platformKey, BundleInfo bundle) {
  const QUrl url = manifestUrl(platformKey, bundle);
  // Tested before anything is sent; the exception surfaces when the task is awaited.
  if (!isAllowedUpdateUrl(url)) throw std::invalid_argument("the update endpoint must be https");
  QNetworkRequest request(url);
  QNetworkReply* const awaited = network_.get(request);
  const ReplyGuard owner{awaited};
  const BodyCap cap(awaited);
  // The limit covers the whole request, not only silence between packets.
  QTimer limit;
  limit.setSingleShot(true);
  // The abort finishes the reply with an error, which resumes the await below. With the reply as
  // context, the connection ends when the reply does.
  QObject::connect(&limit, &QTimer::timeout, awaited, &QNetworkReply::abort);
  limit.start(requestLimit_);
  co_await awaited;
  limit.stop();
  const QPointer<QNetworkReply>& reply = owner.reply;
  if (!reply) throw std::runtime_error("the update request was dropped");
  // Comes before the general error test, since the cap's abort also leaves an error on the reply
  // and would be reported as a plain cancellation.
  if (cap.exceeded()) throw manifestTooLong();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Must precede the error test: Qt reports a status such as 404 as an error too, but here it
  // means no manifest, not a failed check.
  if (status.isValid() && status.toInt() != 200) co_return std::nullopt;
  if (reply->error() != QNetworkReply::NoError) throw std::runtime_error(reply->errorString().toStdString());
  if (!status.isValid()) throw std::runtime_error("the update endpoint gave no status");
  // A body that ends right at the cap may still hold more than it announced.
  const QByteArray bytes = reply->read(kMaxManifestBytes + 1);
  // Up to 4194305 bytes were requested, so a longer body shows itself by that one extra byte
  // instead of being parsed cut short.
  if (bytes.size() > kMaxManifestBytes) throw manifestTooLong();
  const QString body = decodeManifestBody(bytes, reply->rawHeader("Content-Type"));
  co_return UpdateManifest::parse(body);
}

}  // namespace tovrin::app
