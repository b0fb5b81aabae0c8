// The recorder's way to the usage endpoint: GET and POST with a limit on the whole request.
//
// Requests go only to an https origin, or to a loopback address (for tests); any other
// endpoint answers "no answer" without a request. TLS is verified as Qt does by default.
// The limit covers the whole request, from sending to the last byte: a timer aborts it
// (QNetworkRequest::setTransferTimeout would only catch silence). UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

namespace tovrin::app::usage {

// What the endpoint answered; no status when nothing came back in time or the request
// failed to be sent.
struct HttpAnswer {
  std::optional<int> status;
  QByteArray body;
};

// What an upload's answer means for the data sent.
enum class UploadOutcome { accepted, rejected, retry };
// 2xx accepted; 4xx but 408 and 429 rejected; everything else, no answer included, retry.
UploadOutcome uploadOutcome(const HttpAnswer& answer);

class UsageHttpClient {
 public:
  UsageHttpClient(QUrl endpoint, std::chrono::milliseconds limit);
  UsageHttpClient(const UsageHttpClient&) = delete;
  UsageHttpClient& operator=(const UsageHttpClient&) = delete;

  // GET of the endpoint with its path replaced by `path`. Never throws.
  QCoro::Task<HttpAnswer> get(QString path);
  // POST of a JSON body (content-type application/json) to `path`. Never throws.
  QCoro::Task<HttpAnswer> post(QString path, QByteArray json);

  // An https URL with a host, or an http URL whose host is a loopback address.
  static bool isUsableEndpoint(const QUrl& endpoint);

 private:
  QNetworkRequest requestFor(const QString& path) const;
  // Waits for `reply` up to the limit and takes it over.
  QCoro::Task<HttpAnswer> answerOf(QNetworkReply* reply);

  QUrl endpoint_;
  std::chrono::milliseconds limit_;
  QNetworkAccessManager network_;
};

}  // namespace tovrin::app::usage
