#include "utils/code_points.h"

namespace tovrin::app {

namespace {

bool continuesSequence(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Walks `text` one code point at a time, at most `limit` of them; answers the index just past
// the last one taken and how many were taken.
struct Walk {
  qsizetype end = 0;
  qsizetype codePoints = 0;
};

Walk walkCodePoints(QStringView text, qsizetype limit) {
  Walk walk;
  while (walk.codePoints < limit && walk.end < text.size()) {
    const bool pair =
        text[walk.end].isHighSurrogate() && walk.end + 1 < text.size() && text[walk.end + 1].isLowSurrogate();
    walk.end += pair ? 2 : 1;
    ++walk.codePoints;
  }
  return walk;
}

}  // namespace

qsizetype codePointCount(QStringView text) { return walkCodePoints(text, text.size()).codePoints; }

qsizetype codePointCount(QByteArrayView utf8) {
  qsizetype count = 0;
  for (const char byte : utf8) count += continuesSequence(byte) ? 0 : 1;
  return count;
}

QString leftCodePoints(const QString& text, qsizetype count) { return text.left(walkCodePoints(text, count).end); }

QByteArray leftCodePoints(const QByteArray& utf8, qsizetype count) {
  qsizetype seen = 0;
  for (qsizetype index = 0; index < utf8.size(); ++index) {
    if (continuesSequence(utf8[index])) continue;
    if (seen == count) return utf8.left(index);
    ++seen;
  }
  return utf8;
}

}  // namespace tovrin::app
