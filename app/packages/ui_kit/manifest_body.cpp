/*
 * Decodes a response body in two steps: the content type's charset parameter decides first, and
 * the media type counts only when there is no such parameter. A charset that is named but unknown
 * ends in Latin-1 even for JSON; it does not fall through to the UTF-8 rule.
 */
#include "packages/ui_kit/manifest_body.h"

#include <QList>
#include <QStringDecoder>
#include <optional>

namespace tovrin::app {
namespace {

// The charset parameter of a content type such as `application/json; charset="utf-8"`.
std::optional<QByteArray> charsetOf(const QByteArray& contentType) {
  const QList<QByteArray> parts = contentType.split(';');
  // Part 0 is the media type, so parameters start at 1. The first charset wins: `text/plain;
  // Charset="utf-8"` gives `utf-8`, its name matched in lower case and its quotes stripped.
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray parameter = parts[i].trimmed();
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") continue;
    QByteArray value = parameter.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

// The converter's own encodings; "System"/"Locale" depend on the machine and count as unknown.
std::optional<QStringConverter::Encoding> knownEncoding(const QByteArray& charset) {
  const auto encoding = QStringConverter::encodingForName(charset.constData());
  if (!encoding || *encoding == QStringConverter::System) return std::nullopt;
  return encoding;
}

}  // namespace

QString decodeManifestBody(const QByteArray& body, const QByteArray& contentType) {
  if (const auto charset = charsetOf(contentType)) {
    const auto encoding = knownEncoding(*charset);
    if (!encoding) return QString::fromLatin1(body);
    QStringDecoder decoder(*encoding);
    return decoder.decode(body);
  }
  // Cuts off other parameters, so `Application/JSON; v=1` still matches.
  const QByteArray mediaType = contentType.split(';').value(0).trimmed().toLower();
  if (mediaType == "application/json") return QString::fromUtf8(body);
  return QString::fromLatin1(body);
}

}  // namespace tovrin::app
