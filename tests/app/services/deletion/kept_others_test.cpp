// The other kept photos of a group, and the names of the shared enumerations.
#include "services/deletion/kept_others.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

bridge::PhotoDto photo(std::int64_t id) {
  bridge::PhotoDto p;
  p.id = id;
  p.path = "/photos/" + std::to_string(id) + ".jpg";
  return p;
}

std::vector<std::int64_t> ids(const std::vector<bridge::PhotoDto>& photos) {
  std::vector<std::int64_t> result;
  for (const auto& p : photos) result.push_back(p.id);
  return result;
}

// The decisions sit in a hash without a fixed order, so only the group's list can set the order of
// the result: with keeper 3 and keep marks on 3, 9 and 7, the group 7, 3, 9, 5, 11 gives 7, 9.
TEST(KeptOthersInGroupTest, KeptPhotosButTheKeeperInGroupOrder) {
  bridge::GroupDto group;
  group.photos = {photo(7), photo(3), photo(9), photo(5), photo(11)};
  const struct {
    const char* name;
    std::int64_t keeper;
    QHash<std::int64_t, PhotoAction> decisions;
    std::vector<std::int64_t> expected;
  } cases[] = {
      {"no decisions", 3, {}, {}},
      {"the keeper marked keep is left out",
       3,
       {{3, PhotoAction::keep}, {9, PhotoAction::keep}, {7, PhotoAction::keep}},
       {7, 9}},
      {"deleted and undecided photos are left out",
       7,
       {{3, PhotoAction::delete_}, {5, PhotoAction::keep}, {11, PhotoAction::keep}},
       {5, 11}},
      {"a decision of a photo outside the group is ignored", 7, {{42, PhotoAction::keep}}, {}},
  };
  for (const auto& c : cases) {
    // The keeper is passed as a newly built record, so it has to be matched with the group's copy
    // by its value, not by its address.
    EXPECT_EQ(ids(keptOthersInGroup(group, photo(c.keeper), c.decisions)), c.expected) << c.name;
  }
}

TEST(SharedEnumerationsTest, DecisionTextsAndTextForms) {
  EXPECT_EQ(enumerationName(PhotoAction::keep), QLatin1String("keep"));
  EXPECT_EQ(enumerationName(PhotoAction::delete_), QLatin1String("delete"));
  EXPECT_EQ(enumerationFromName<PhotoAction>(u"delete"), PhotoAction::delete_);
  // The enumerator carries an underscore because delete is a C++ keyword; the text form has none,
  // and the enumerator's spelling is no valid name.
  EXPECT_EQ(enumerationFromName<PhotoAction>(u"delete_"), std::nullopt);
  EXPECT_EQ(enumerationText(PhotoAction::keep), QLatin1String("PhotoAction.keep"));
  EXPECT_EQ(enumerationText(ScanSource::androidFolder), QLatin1String("ScanSource.androidFolder"));
  // This expectation ties the test to a Linux build.
  EXPECT_EQ(enumerationText(kCurrentUiPlatform), QLatin1String("UiPlatform.linux"));
  // Pins the number behind the name too, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(ScanSource::applePhotos), 1);
}

}  // namespace
}  // namespace tovrin::app
