// The distribution channel told by APP_SANDBOX_CONTAINER_ID.
#include <gtest/gtest.h>

#include <QMap>

#include "services/system/distribution_channel.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::FixedEnvironment;

// Both tests share this name: the first puts it in a map of its own, the second in the real
// process environment.
const char* const kVariable = "APP_SANDBOX_CONTAINER_ID";

struct ChannelCase {
  const char* name;
  // nullopt leaves the variable out, while an empty value still sets it. Presence alone decides,
  // so "empty" expects macAppStore just as "set" does.
  std::optional<QByteArray> sandboxContainer;
  DistributionChannel expected;
};

const ChannelCase kCases[] = {
    {"absent", std::nullopt, DistributionChannel::directDmg},
    {"empty", QByteArray(""), DistributionChannel::macAppStore},
    {"set", QByteArray("com.quorvelworks.tovrin"), DistributionChannel::macAppStore},
};

TEST(DistributionChannelTest, TheSandboxVariableChoosesTheStoreBuild) {
  for (const ChannelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    QMap<QString, QString> variables{{QStringLiteral("HOME"), QStringLiteral("/home/someone")}};
    if (c.sandboxContainer) variables.insert(QString::fromLatin1(kVariable), QString::fromLatin1(*c.sandboxContainer));
    EXPECT_EQ(macOsChannelFor(FixedEnvironment(variables)), c.expected);
  }
}

TEST(DistributionChannelTest, ResolvesTheProcessEnvironmentAtEachCall) {
  // The three cases run in one process, so an answer remembered from the first, absent case would
  // fail the second.
  for (const ChannelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.sandboxContainer) {
      qputenv(kVariable, *c.sandboxContainer);
    } else {
      qunsetenv(kVariable);
    }
    EXPECT_EQ(resolveDistributionChannel(), c.expected);
  }
  // The environment outlives this test, so the last case's value must not reach tests that run
  // later.
  qunsetenv(kVariable);
}

}  // namespace
}  // namespace tovrin::app
