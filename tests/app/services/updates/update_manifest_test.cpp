// The manifest's shape rules, over every platform's record, and the body's charset rule.
#include <gtest/gtest.h>

#include "packages/ui_kit/manifest_body.h"
#include "services/updates/update_manifest.h"

namespace tovrin::app {
namespace {

// Feeds JSON texts to the manifest parser and byte bodies to the charset decoder, and checks what
// comes out. A manifest text either parses without throwing or fails with InvalidUpdateManifest,
// and a parsed one is read back through its product name and a lookup by platform key. Body
// decoding is tested apart from parsing, with plain words in place of JSON. The tests share no
// state, and the table loops print a row's own text on failure because the rows go through the
// same expectations.
struct ManifestCase {
  const char* name;
  const char* json;
  bool valid;
};

// Most rows change one thing in a small valid manifest. A schemaVersion of 1.0 or 1e0 fails though
// it equals 1 as a number, so the written form counts as well as the value. Null stands for absent
// in a platform record and in its optional keys, but not in the required productName. One bad
// record rejects the whole manifest: the windows-x64 record without latest fails beside a good
// linux-x64 one.
TEST(UpdateManifestTest, ValidityOfManifests) {
  const ManifestCase cases[] = {
      {"minimal", R"({"schemaVersion":1,"id":"tovrin","productName":"Tovrin"})", true},
      {"schemaVersion as text", R"({"schemaVersion":"1","id":"tovrin","productName":"Tovrin"})", false},
      {"schemaVersion 1.0", R"({"schemaVersion":1.0,"id":"tovrin","productName":"Tovrin"})", false},
      {"schemaVersion 1e0", R"({"schemaVersion":1e0,"id":"tovrin","productName":"Tovrin"})", false},
      {"no id", R"({"schemaVersion":1,"productName":"Tovrin"})", false},
      {"null productName", R"({"schemaVersion":1,"id":"tovrin","productName":null})", false},
      {"null record", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":null})", true},
      {"record is a list", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":[]})", false},
      {"record is a text", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":"9.0.0"})", false},
      {"build as text", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0","build":"12"}})",
       false},
      {"build whole", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0","build":12}})",
       true},
      {"another platform lacks latest",
       R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0"},"windows-x64":{"url":"https://x"}})",
       false},
      {"another platform's mandatory as text",
       R"({"schemaVersion":1,"id":"t","productName":"T","macos-x64":{"latest":"1.0.0","mandatory":"yes"}})", false},
      {"every optional key null",
       R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0","build":null,"minSupported":null,
          "minOsVersion":null,"mandatory":null,"rolloutPercentage":null,"releasedAt":null,"url":null,"fileSize":null,
          "sha256":null,"signature":null,"notes":null,"notesUrl":null}})",
       true},
      {"every optional key typed",
       R"({"schemaVersion":2,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0","build":3,"minSupported":"1.0.0",
          "minOsVersion":"12","mandatory":false,"rolloutPercentage":50,"releasedAt":"2026-01-01","url":"https://x",
          "fileSize":10,"sha256":"ab","signature":"cd","notes":"n","notesUrl":"https://y"}})",
       true},
      {"fileSize 1.5",
       R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0","fileSize":1.5}})", false},
      {"url as number", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0","url":3}})",
       false},
      {"latest as number", R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":9}})", false},
      {"a list", R"([1,2])", false},
      {"no JSON", R"({"schemaVersion":1,)", false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.json);
    if (c.valid) {
      EXPECT_NO_THROW(UpdateManifest::parse(text)) << c.name;
    } else {
      // The exception must be of this type, so the cut-off JSON of the last row may not let a
      // different parser error escape.
      EXPECT_THROW(UpdateManifest::parse(text), InvalidUpdateManifest) << c.name;
    }
  }
}

TEST(UpdateManifestTest, KeepsProductNameUrlAndNotesByPlatform) {
  const UpdateManifest manifest = UpdateManifest::parse(QStringLiteral(
      R"({"schemaVersion":1,"id":"t","productName":"Tovrin Pro","linux-x64":{"latest":"9.0.0","build":4,
          "url":"https://example.org/t.tar","notes":"Faster scans"},"macos-x64":null,"windows-x64":{"latest":"8.0.0"}})"));
  EXPECT_EQ(manifest.productName(), QStringLiteral("Tovrin Pro"));
  const auto linux = manifest[QStringLiteral("linux-x64")];
  // Stops the test here when the record is missing, since the lines below dereference the
  // optional.
  ASSERT_TRUE(linux.has_value());
  EXPECT_EQ(linux->latest, QStringLiteral("9.0.0"));
  // An empty optional never equals a value, so this checks presence and content at once.
  EXPECT_EQ(linux->url, QStringLiteral("https://example.org/t.tar"));
  EXPECT_EQ(linux->notes, QStringLiteral("Faster scans"));
  // A null record and a key that was never written both read as no record.
  EXPECT_FALSE(manifest[QStringLiteral("macos-x64")].has_value());
  EXPECT_FALSE(manifest[QStringLiteral("android")].has_value());
  // productName is a real top-level key, but it holds a text, so looking it up as a platform must
  // find nothing.
  EXPECT_FALSE(manifest[QStringLiteral("productName")].has_value());
  const auto windows = manifest[QStringLiteral("windows-x64")];
  ASSERT_TRUE(windows.has_value());
  // This record has latest alone; missing texts stay empty optionals and do not turn into empty
  // strings.
  EXPECT_FALSE(windows->url.has_value());
  EXPECT_FALSE(windows->notes.has_value());
}

struct ManifestCharsetCase {
  const char* contentType;
  QByteArray body;
  QString expected;
};

// A charset in the content type decides the decoding, whatever the media type. Without one,
// application/json is read as UTF-8, ignoring case and trailing space, and text/plain or an empty
// type as Latin-1. An unknown charset gives Latin-1 even for JSON.
TEST(UpdateManifestTest, BodyDecodedByContentTypeCharset) {
  const QByteArray utf8 = QStringLiteral("Tövrin").toUtf8();
  const QByteArray latin1 = QStringLiteral("Tövrin").toLatin1();
  // The ö takes two bytes in UTF-8, so the six letters become seven characters here: "TÃ¶vrin".
  const QString utf8ReadAsLatin1 = QString::fromLatin1(utf8);
  // The UTF-16 row passes its length of 4, because a QByteArray made from the bare literal would
  // end at the first zero byte.
  const ManifestCharsetCase cases[] = {
      {"application/json", utf8, QStringLiteral("Tövrin")},
      {"Application/JSON ", utf8, QStringLiteral("Tövrin")},
      {"application/json; charset=utf-8", utf8, QStringLiteral("Tövrin")},
      {"application/json;charset=\"UTF-8\"", utf8, QStringLiteral("Tövrin")},
      {"application/json; charset=iso-8859-1", latin1, QStringLiteral("Tövrin")},
      {"application/json; charset=x-unknown-42", utf8, utf8ReadAsLatin1},
      {"text/plain; charset=utf-8", utf8, QStringLiteral("Tövrin")},
      {"text/plain", utf8, utf8ReadAsLatin1},
      {"", utf8, utf8ReadAsLatin1},
      {"application/json; charset=utf-16le", QByteArray("T\0o\0", 4), QStringLiteral("To")},
  };
  for (const auto& c : cases) {
    // The quotes make an empty type or a trailing space visible in the failure text.
    EXPECT_EQ(decodeManifestBody(c.body, QByteArray(c.contentType)), c.expected) << '"' << c.contentType << '"';
  }
}

}  // namespace
}  // namespace tovrin::app
