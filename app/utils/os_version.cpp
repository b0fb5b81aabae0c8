/*
 * Joins the product name and the kernel version from QSysInfo into one line.
 */
#include "utils/os_version.h"

#include <QSysInfo>

namespace tovrin::app {

QString osVersion() { return QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion(); }

}  // namespace tovrin::app
