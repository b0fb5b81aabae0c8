/*
 * Builds the identifier digit by digit from the system generator.
 */
#include "utils/random_hex_id.h"

#include <QRandomGenerator>

namespace tovrin::app {

QString randomHexId(int count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  QString id;
  id.reserve(count);
  // bounded(16) gives 0 to 15, so each draw adds four random bits and never picks the terminator
  // of kDigits.
  for (int index = 0; index < count; ++index) id.append(QLatin1Char(kDigits[QRandomGenerator::system()->bounded(16)]));
  return id;
}

}  // namespace tovrin::app
