// The small seams: environment variables and the sysfs root.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/environment.h"
#include "platform/sysfs.h"

namespace tovrin::platform {
namespace {

// The tests put a real process variable and a file under a temporary root in place, then read them
// back through Environment and Sysfs. A null and an empty QString compare equal, so contains() is
// checked too, to tell an empty variable from an absent one.
TEST(EnvironmentTest, SetEmptyIsSetAndUnsetIsAbsent) {
  qputenv("TOVRIN_SEAM_TEST", "");
  EXPECT_EQ(Environment::system().value("TOVRIN_SEAM_TEST"), QString());
  EXPECT_TRUE(Environment::system().contains("TOVRIN_SEAM_TEST"));
  qunsetenv("TOVRIN_SEAM_TEST");
  EXPECT_FALSE(Environment::system().contains("TOVRIN_SEAM_TEST"));
}

TEST(SysfsTest, ReadsTrimmedAttributesUnderItsRoot) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath("class/thermal/thermal_zone0"));
  QFile file(root.filePath("class/thermal/thermal_zone0/temp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("45000\n");
  file.close();

  const Sysfs sysfs(root.path());
  EXPECT_EQ(sysfs.readAttribute("class/thermal/thermal_zone0/temp"), QStringLiteral("45000"));
  // This zone was never created: a missing attribute gives nullopt, not an empty string.
  EXPECT_EQ(sysfs.readAttribute("class/thermal/thermal_zone1/temp"), std::nullopt);
  EXPECT_EQ(Sysfs().root(), QStringLiteral("/sys"));
}

}  // namespace
}  // namespace tovrin::platform
