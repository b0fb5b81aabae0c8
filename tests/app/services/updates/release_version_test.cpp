// The order of release versions, and which texts are versions at all.
#include <gtest/gtest.h>

#include "services/updates/release_version.h"
#include "services/updates/update_checker.h"

namespace tovrin::app {
namespace {

struct NewerCase {
  const char* candidate;
  const char* current;
  bool newer;
};

TEST(ReleaseVersionTest, NewerFollowsNumbersThenPreReleaseThenBuild) {
  const NewerCase cases[] = {
      {"1.10.0", "1.9.3", true},  // numbers by value, not by characters
      {"1.9.3", "1.10.0", false},
      {"2.0.0", "2.0.0-beta.2", true},  // a pre-release comes before its release
      {"2.0.0-beta.2", "2.0.0", false},
      {"2.0.0-beta.10", "2.0.0-beta.9", true},  // numeric identifiers by value
      {"2.0.0-beta.9", "2.0.0-beta.10", false},
      {"2.0.0-beta.1", "2.0.0-beta", true},  // more identifiers is greater
      {"2.0.0-beta", "2.0.0-1", true},       // numeric identifiers below the others
      {"2.0.0-rc", "2.0.0-beta", true},      // others by their characters
      {"2.0.0+5", "2.0.0", true},            // a build part makes it greater
      {"2.0.0", "2.0.0+5", false},
      {"2.0.0+10", "2.0.0+9", true},
      {"2.0.0-beta.1+2", "2.0.0-beta.1+1", true},
      {"3.0.0", "2.99.99", true},
      {"1.0.0", "1.0.0", false},
      {"1.0.010", "1.0.9", true},                                    // leading zeros still count by value
      {"18446744073709551616.0.0", "1.0.0", false},                  // no number beyond 64 bits
      {"2.0.0-beta.00000000000000000000010", "2.0.0-beta.9", true},  // digit runs of any length
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateChecker::isNewer(QString::fromLatin1(c.candidate), QString::fromLatin1(c.current)), c.newer)
        << c.candidate << " against " << c.current;
  }
}

TEST(ReleaseVersionTest, AgainstRunningVersionOnlyStrictFormCounts) {
  const NewerCase cases[] = {
      {"1.2.0", "1.2.0", false},       {"1.2.0+7", "1.2.0", true},  {"1.2.0-rc.1", "1.2.0", false},
      {"1.3", "1.2.0", false},         {"v1.3.0", "1.2.0", false},  {"1.3.0 ", "1.2.0", false},
      {" 1.3.0", "1.2.0", false},      {"1.3.0-", "1.2.0", false},  {"1.3.0-beta..1", "1.2.0", false},
      {"1.3.0+", "1.2.0", false},      {"1.3.0.1", "1.2.0", false}, {"1.٣.0", "1.2.0", false},
      {"1.3.0-be_ta", "1.2.0", false}, {"", "1.2.0", false},        {"1.3.0", "1.2", false},
      {"1.3.0", "v1.2.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateChecker::isNewer(QString::fromUtf8(c.candidate), QString::fromLatin1(c.current)), c.newer)
        << '"' << c.candidate << "\" against " << c.current;
  }
}

TEST(ReleaseVersionTest, ParseKeepsPartsInOrder) {
  const auto version = ReleaseVersion::parse(QStringLiteral("4.5.6-alpha.1-x+exp.sha.5114f85"));
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->major, 4u);
  EXPECT_EQ(version->minor, 5u);
  EXPECT_EQ(version->patch, 6u);
  EXPECT_EQ(version->preRelease, (QStringList{QStringLiteral("alpha"), QStringLiteral("1-x")}));
  EXPECT_EQ(version->build, (QStringList{QStringLiteral("exp"), QStringLiteral("sha"), QStringLiteral("5114f85")}));
}

}  // namespace
}  // namespace tovrin::app
