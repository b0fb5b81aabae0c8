// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks to a web endpoint. Each
// path answers with a scripted status, body, delay and content type (or never answers); every
// request is recorded with its method, path, query, content type and body. One request per connection; the
// server closes the connection after answering. Runs on the test's event loop.
//
//   LoopbackHttpServer server;
//   server.answer("/usage.json", {200, R"({"daily":"on"})"});
//   server.answerNext("/v1/usage", {{503}, {200}});   // first 503, then the standing answer
//   client.setEndpoint(server.url());
//   ... server.requestsTo("/v1/usage").size() ...
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <utility>

namespace tovrin::testing {

struct ScriptedResponse {
  int status = 200;
  QByteArray body;
  std::chrono::milliseconds delay{0};  // before the answer is written
  bool answers = true;                 // false: the connection is held open and never answered
  QByteArray contentType;              // the Content-Type header sent; none when empty
  bool held = false;                   // true: answered only when the test calls releaseHeld()

  static ScriptedResponse never() { return {0, {}, {}, false}; }
  // This answer, kept back until `LoopbackHttpServer::releaseHeld`, so that a test decides
  // when a request ends without relying on time.
  static ScriptedResponse heldBack(ScriptedResponse response) {
    response.held = true;
    return response;
  }
};

struct RecordedRequest {
  QByteArray method;
  QString path;
  QString query;  // as sent, without the "?"
  QByteArray contentType;
  QByteArray body;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { acceptAll(); });
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // "http://127.0.0.1:<port>".
  QUrl url() const { return urlOfPort(server_.serverPort()); }

  // Every request to `path` is answered so from now on (until answered otherwise); paths
  // without an answer get 404.
  void answer(const QString& path, ScriptedResponse response) { standing_[path] = std::move(response); }
  // The next requests to `path` get these answers in order, before the standing answer.
  void answerNext(const QString& path, const QList<ScriptedResponse>& responses) {
    for (const auto& response : responses) queued_[path].enqueue(response);
  }

  const QList<RecordedRequest>& requests() const { return requests_; }
  QList<RecordedRequest> requestsTo(const QString& path) const {
    QList<RecordedRequest> matching;
    for (const auto& request : requests_) {
      if (request.path == path) matching.append(request);
    }
    return matching;
  }
  void clearRequests() { requests_.clear(); }

  // Answers every request held back so far (see `ScriptedResponse::heldBack`).
  void releaseHeld() {
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, response] : held) {
      if (socket) writeAnswer(socket, response);
    }
  }

  // An address on this machine where nothing listens: connections are refused.
  static QUrl refusingUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return urlOfPort(port);
  }

 private:
  static QUrl urlOfPort(quint16 port) { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); }

  void acceptAll() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  void readFrom(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    RecordedRequest request = parseHead(buffer.left(headerEnd));
    const qsizetype bodyLength = contentLength(buffer.left(headerEnd));
    if (buffer.size() - (headerEnd + 4) < bodyLength) return;
    request.body = buffer.mid(headerEnd + 4, bodyLength);
    buffers_.remove(socket);
    requests_.append(request);
    respond(socket, nextResponse(request.path));
  }

  ScriptedResponse nextResponse(const QString& path) {
    auto queued = queued_.find(path);
    if (queued != queued_.end() && !queued->isEmpty()) return queued->dequeue();
    return standing_.value(path, ScriptedResponse{404});
  }

  void respond(QTcpSocket* socket, const ScriptedResponse& response) {
    if (!response.answers) return;
    QPointer<QTcpSocket> guarded(socket);
    if (response.held) {
      held_.append({guarded, response});
      return;
    }
    QTimer::singleShot(response.delay, socket, [guarded, response] {
      if (guarded) writeAnswer(guarded, response);
    });
  }

  static void writeAnswer(QTcpSocket* socket, const ScriptedResponse& response) {
    QByteArray head = QStringLiteral("HTTP/1.1 %1 Scripted\r\nContent-Length: %2\r\nConnection: close\r\n")
                          .arg(response.status)
                          .arg(response.body.size())
                          .toLatin1();
    if (!response.contentType.isEmpty()) head += "Content-Type: " + response.contentType + "\r\n";
    socket->write(head + "\r\n" + response.body);
    socket->disconnectFromHost();
  }

  static RecordedRequest parseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    RecordedRequest request;
    request.method = requestLine.value(0);
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    request.path = target.path();
    request.query = target.query(QUrl::FullyEncoded);
    request.contentType = headerValue(head, "content-type");
    return request;
  }

  static QByteArray headerValue(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
      const qsizetype colon = line.indexOf(':');
      if (colon > 0 && line.left(colon).trimmed().toLower() == name) return line.mid(colon + 1).trimmed();
    }
    return {};
  }

  static qsizetype contentLength(const QByteArray& head) { return headerValue(head, "content-length").toLongLong(); }

  QTcpServer server_;
  QHash<QString, ScriptedResponse> standing_;
  QHash<QString, QQueue<ScriptedResponse>> queued_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  QList<RecordedRequest> requests_;
  QList<std::pair<QPointer<QTcpSocket>, ScriptedResponse>> held_;
};

}  // namespace tovrin::testing
