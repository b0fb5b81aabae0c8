/*
 * Turns a GET or POST into an HttpAnswer in which failure shows as a missing status. get and post
 * check the endpoint, build the request with requestFor and hand the started reply to answerOf,
 * which owns it until its end or the limit. uploadOutcome then maps such an answer to what becomes
 * of the uploaded data.
 */
#include "services/usage/usage_http.h"

#include <qcoro/qcorosignal.h>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace tovrin::app::usage {

namespace {

// The waiting coroutine may resume inside the reply's own finished signal, where a plain delete
// would destroy the object that is still emitting.
struct ReplyDeleter {
  void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

bool isLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

UploadOutcome uploadOutcome(const HttpAnswer& answer) {
  if (!answer.status) return UploadOutcome::retry;
  const int status = *answer.status;
  if (status >= 200 && status <= 299) return UploadOutcome::accepted;
  // 408 and 429 fall through to retry together with 3xx and 5xx, so a 503 keeps the data while a
  // 400 gives it up.
  if (status >= 400 && status <= 499 && status != 408 && status != 429) return UploadOutcome::rejected;
  return UploadOutcome::retry;
}

UsageHttpClient::UsageHttpClient(QUrl endpoint, std::chrono::milliseconds limit)
    : endpoint_(std::move(endpoint)), limit_(limit) {}

bool UsageHttpClient::isUsableEndpoint(const QUrl& endpoint) {
  if (!endpoint.isValid() || endpoint.host().isEmpty()) return false;
  if (endpoint.scheme() == QLatin1String("https")) return true;
  return endpoint.scheme() == QLatin1String("http") && isLoopbackHost(endpoint.host());
}

QNetworkRequest UsageHttpClient::requestFor(const QString& path) const {
  QUrl url = endpoint_;
  url.setPath(path);
  url.setQuery(QString());
  url.setFragment(QString());
  QNetworkRequest request(url);
  // Redirects could lead away from the endpoint's origin; the endpoint never redirects.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  return request;
}

QCoro::Task<HttpAnswer> UsageHttpClient::get(QString path) {
  if (!isUsableEndpoint(endpoint_)) co_return HttpAnswer{};
  QCoro::Task<HttpAnswer> answering = answerOf(network_.get(requestFor(path)));
  co_return co_await answering;
}

QCoro::Task<HttpAnswer> UsageHttpClient::post(QString path, QByteArray json) {
  if (!isUsableEndpoint(endpoint_)) co_return HttpAnswer{};
  QNetworkRequest request = requestFor(path);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  QCoro::Task<HttpAnswer> answering = answerOf(network_.post(request, json));
  co_return co_await answering;
}

QCoro::Task<HttpAnswer> UsageHttpClient::answerOf(QNetworkReply* rawReply) {
  const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(rawReply);
  // Shared so that the timer's lambda can still write the flag after this coroutine has ended and
  // the reply only awaits deletion.
  auto timedOut = std::make_shared<bool>(false);
  QTimer::singleShot(limit_, reply.get(), [reply = reply.get(), timedOut] {
    *timedOut = true;
    reply->abort();
  });
  // A reply that is already finished does not emit the signal again, so waiting for it would never
  // end.
  if (!reply->isFinished()) {
    auto finishing = qCoro(reply.get(), &QNetworkReply::finished);
    co_await finishing;
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // An aborted reply can already carry a status from its headers with only part of the body, so
  // the flag overrides it.
  if (*timedOut || !status.isValid()) co_return HttpAnswer{};
  co_return HttpAnswer{status.toInt(), reply->readAll()};
}

}  // namespace tovrin::app::usage
