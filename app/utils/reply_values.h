// Reading the values of channel replies (codec values held in QVariants) by their type, for
// the clients that check a reply's shape before using it.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace tovrin::app {

// A reply whose shape is not the one the client expects: a required key missing or a value
// of the wrong type.
class ReplyFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for an absent or null value.
bool isNullValue(const QVariant& value);

// The value as a whole number when it is one (any integer type of the codec); nothing otherwise.
std::optional<qint64> wholeNumberOf(const QVariant& value);

// The value of `key` in `map`: nothing when absent or null, else a whole number, a text or a
// boolean as asked; a value of another type throws ReplyFormatError naming `key`.
std::optional<qint64> optionalWholeNumber(const QVariantMap& map, const QString& key);
std::optional<QString> optionalText(const QVariantMap& map, const QString& key);
std::optional<bool> optionalBool(const QVariantMap& map, const QString& key);

// As above, but an absent or null value throws ReplyFormatError too.
qint64 requiredWholeNumber(const QVariantMap& map, const QString& key);
QString requiredText(const QVariantMap& map, const QString& key);

// A bytes reply: null gives nothing; anything but bytes throws ReplyFormatError.
std::optional<QByteArray> optionalBytes(const QVariant& reply, const QString& what);

// A list reply: null gives an empty list; anything but a list throws ReplyFormatError.
QVariantList listOrEmpty(const QVariant& reply, const QString& what);
// An element of a list reply read as a map; anything but a map throws ReplyFormatError.
QVariantMap mapElement(const QVariant& element, const QString& what);

}  // namespace tovrin::app
