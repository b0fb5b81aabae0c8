/*
 * Rethrows the stored exception to learn its type, since an exception_ptr cannot be inspected
 * directly.
 */
#include "utils/error_text.h"

namespace tovrin::app {

QString errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return QString::fromLocal8Bit(caught.what());
  } catch (...) {
    return QStringLiteral("an error of an unknown type");
  }
}

}  // namespace tovrin::app
