/*
 * Decides recursively whether a QVariant may cross a method channel: scalar types are accepted by
 * type id alone, while lists and maps are accepted only if their items are.
 */
#include "platform/codec_value.h"

#include <QMetaType>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

namespace tovrin::platform {

bool isCodecValue(const QVariant& value) {
  // An invalid QVariant stands for null; without this line it would reach the default and be
  // refused.
  if (!value.isValid()) return true;
  switch (value.typeId()) {
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
      return true;
    case QMetaType::QVariantList: {
      const QVariantList items = value.toList();
      return std::all_of(items.cbegin(), items.cend(), isCodecValue);
    }
    case QMetaType::QVariantMap: {
      const QVariantMap entries = value.toMap();
      // Iterating a QMap yields its values; the keys are QStrings already. An empty map passes.
      return std::all_of(entries.cbegin(), entries.cend(), isCodecValue);
    }
    default:
      return false;
  }
}

}  // namespace tovrin::platform
