// The open-source notices: the analysis library's components in their fixed order with their
// licence texts, each holder named once; the toolkit's beside them; a registry that yields the
// same entries on every collection and takes a source registered again in its old place.
#include "services/about/open_source_notices.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace tovrin::app {
namespace {

// Checks the licence notices by their package names, by telling phrases in their texts and by
// collecting them from a registry more than once. The helper turns each entry into one string,
// joining several packages with a comma, so that a wrong order shows up as readable names. The
// first two tests read the library's and the toolkit's lists directly. The last two go through a
// registry, where each source is a function stored under a key.
QStringList headings(const std::vector<LicenceEntry>& entries) {
  QStringList all;
  for (const LicenceEntry& entry : entries) all.append(entry.packages.join(QStringLiteral(", ")));
  return all;
}

TEST(OpenSourceNoticesTest, TheLibrarysComponentsInTheirFixedOrderWithTheirTexts) {
  const std::vector<LicenceEntry> entries = kernelLibLicenseEntries();
  EXPECT_EQ(headings(entries), (QStringList{"SQLite", "BLAKE3", "ONNX Runtime", "ONNX Runtime third-party components",
                                            "MobileNetV2 (ImageNet weights)", "libjpeg-turbo", "libpng", "LibTIFF",
                                            "libwebp", "libheif", "oneTBB", "OpenBLAS", "nlohmann/json", "ICU"}));
  // Each index is a position in the order checked above, so a component added in the middle shifts
  // the facts after it. Entry 3, the third-party components, has no phrase here.
  const struct {
    int entry;
    const char* says;
  } facts[] = {
      {0, "public domain"},
      {1, "Apache License"},
      {2, "Microsoft Corporation"},
      {4, "Apache License"},
      {5, "Independent JPEG Group"},
      {6, "PNG Reference Library"},
      {7, "Sam Leffler"},
      {8, "Google Inc."},
      {9, "struktur AG"},
      {10, "Intel Corporation"},
      {11, "The OpenBLAS Project"},
      {12, "Niels Lohmann"},
      {13, "Unicode, Inc."},
  };
  for (const auto& fact : facts) {
    EXPECT_TRUE(entries[fact.entry].text.contains(QString::fromUtf8(fact.says)))
        << headings(entries)[fact.entry].toStdString() << " lacks " << fact.says;
  }
}

TEST(OpenSourceNoticesTest, EachCopyrightHolderIsNamedExactlyOnceInItsNotice) {
  static const QRegularExpression holderLine(QStringLiteral("^Copyright (?:\\(c\\) )?(.+)$"),
                                             QRegularExpression::MultilineOption);
  std::vector<LicenceEntry> entries = kernelLibLicenseEntries();
  const std::vector<LicenceEntry> toolkit = toolkitLicenceEntries();
  entries.insert(entries.end(), toolkit.begin(), toolkit.end());
  for (const LicenceEntry& entry : entries) {
    SCOPED_TRACE(entry.packages.join(QStringLiteral(", ")).toStdString());
    EXPECT_FALSE(entry.text.isEmpty());
    EXPECT_FALSE(entry.text.contains(QStringLiteral("%HOLDER%")));
    // The first lines of a notice name its holders; the licence after them must not repeat one.
    const QString head = entry.text.section(QStringLiteral("\n\n"), 0, 0);
    for (auto match = holderLine.globalMatch(head); match.hasNext();) {
      const QString holder = match.next().captured(1).trimmed();
      EXPECT_EQ(entry.text.count(holder), 1) << holder.toStdString();
    }
  }
}

TEST(OpenSourceNoticesTest, TheToolkitsNoticesStandBesideTheLibrarys) {
  LicenceRegistry registry;
  registerOpenSourceNotices(registry);
  const std::vector<LicenceEntry> first = registry.collect();
  // An assertion that stops the test, because the lines below index back from the end. The two
  // extra entries are Qt and then QCoro.
  ASSERT_EQ(first.size(), kernelLibLicenseEntries().size() + 2);
  EXPECT_EQ(first[first.size() - 2].packages, QStringList{"Qt"});
  EXPECT_TRUE(first[first.size() - 2].text.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
  EXPECT_EQ(first.back().packages, QStringList{"QCoro"});

  EXPECT_EQ(registry.collect(), first) << "collecting again yields the same entries in the same order";
  registerOpenSourceNotices(registry);
  EXPECT_EQ(registry.collect(), first) << "registering again replaces, never doubles";
}

TEST(OpenSourceNoticesTest, TheRegistryAsksItsSourcesAtEveryCollection) {
  LicenceRegistry registry;
  int asked = 0;
  registry.setSource(QStringLiteral("a"), [&asked] {
    ++asked;
    return std::vector<LicenceEntry>{{{QStringLiteral("A")}, QStringLiteral("text a")}};
  });
  registry.setSource(QStringLiteral("b"), [] {
    return std::vector<LicenceEntry>{{{QStringLiteral("B")}, QStringLiteral("text b")},
                                     {{QStringLiteral("C")}, QStringLiteral("text c")}};
  });
  const auto once = registry.collect();
  const auto twice = registry.collect();
  // Two collections make two calls, so the result of the first is not kept for the second.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(headings(once), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(twice, once);
  // Setting a key again replaces its source. An empty list is a valid answer and adds nothing, so
  // A goes while B and C stay in order.
  registry.setSource(QStringLiteral("a"), [] { return std::vector<LicenceEntry>{}; });
  EXPECT_EQ(headings(registry.collect()), (QStringList{"B", "C"}));
}

}  // namespace
}  // namespace tovrin::app
