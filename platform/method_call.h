// One call on a method channel, as its handler receives it.
#pragma once

#include <QString>
#include <QVariant>

namespace tovrin::platform {

struct MethodCall {
  QString method;
  QVariant arguments;  // a codec value (codec_value.h); null when the caller passed none
};

}  // namespace tovrin::platform
