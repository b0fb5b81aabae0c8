// Texts cut to a width with an ellipsis, kept by font, width and text: the copy rows and
// headers of the grouped grid cut the same texts to the same widths on every paint, and each
// cut shapes the whole text. Holds at most kKept cuts, then starts afresh. UI thread.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace tovrin::app {

class ElidedTexts {
 public:
  static constexpr qsizetype kKept = 2048;

  // QFontMetricsF(font).elidedText(text, Qt::ElideRight, width).
  QString cut(const QFont& font, const QString& text, double width);

 private:
  struct Key {
    QFont font;
    double width;
    QString text;
    bool operator==(const Key& other) const { return width == other.width && text == other.text && font == other.font; }
  };
  friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.font, key.width, key.text); }

  QHash<Key, QString> cuts_;
};

}  // namespace tovrin::app
