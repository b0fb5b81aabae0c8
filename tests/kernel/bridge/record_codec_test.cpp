// The wire format of the bridge records, byte for byte, and the decoder's refusals.
#include "bridge/record_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/records.h"

namespace tovrin::bridge {
namespace {

using Bytes = std::vector<uint8_t>;

// The encoder's buffer is copied into a vector, which can be compared with a byte list and is
// printed by the test framework when they differ.
template <typename T>
Bytes encoded(const T& value) {
  OwnedBytes bytes = encode_to_bytes(value);
  return Bytes(bytes.data(), bytes.data() + bytes.size());
}

// Nothing may remain once the value is read. This catches a decoder that stops early even if the
// fields it did read are right.
template <typename T>
T decoded(const Bytes& bytes) {
  RecordReader reader(bytes);
  T value = RecordCodec::decode<T>(reader);
  EXPECT_EQ(reader.remaining(), 0u);
  return value;
}

// The copy keeps the byte order of the machine, so the expectations built from it match the
// little-endian wire format on little-endian machines only.
Bytes f64_bytes(double value) {
  Bytes bytes(8);
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// Parts are joined in the order given, so an expected message can be written field by field.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(RecordCodecTest, PrimitivesHaveTheirWireBytes) {
  // A text is its length in bytes as four little-endian bytes, then the bytes themselves, with no
  // terminator.
  EXPECT_EQ(encoded(std::string("abc")), (Bytes{3, 0, 0, 0, 0x61, 0x62, 0x63}));
  EXPECT_EQ(encoded(std::vector<std::string>{}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(encoded(std::optional<int64_t>{}), (Bytes{0}));
  // The first byte says that a value is present; then -2 follows as eight bytes in two's
  // complement, lowest byte first. The absent optional above is a single 0 with no value behind
  // it.
  EXPECT_EQ(encoded(std::optional<int64_t>{-2}), (Bytes{1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(encoded(int32_t{0x01020304}), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(encoded(true), (Bytes{1}));
  EXPECT_EQ(encoded(1.0), f64_bytes(1.0));
  EXPECT_EQ(encoded(Bytes{9, 8}), (Bytes{2, 0, 0, 0, 9, 8}));
  // An enumeration travels as a four-byte integer, here 2, not as one byte.
  EXPECT_EQ(encoded(TrashRestoreOutcome::driveNotConnected), (Bytes{2, 0, 0, 0}));
  // Any byte other than 0 reads as true.
  EXPECT_TRUE(decoded<bool>(Bytes{0x7F}));
}

TEST(RecordCodecTest, ScanOptionsHaveTheirFixedLayout) {
  ScanOptionsDto options;
  // Fields of the same type get different values where their places are checked, such as 1, 2 and
  // -3 for the keep counts, so that exchanging two of them changes the bytes.
  options.blurVarianceThreshold = 60.0;
  options.nearDuplicateVisualThreshold = 0.9;
  options.includeSubfolders = true;
  options.enableRaw = true;
  options.keepCountSmall = 1;
  options.keepCountMedium = 2;
  options.keepCountLarge = -3;
  options.showPreviouslyKeptPhotos = true;
  options.rawJpgPreference = RawJpgPreferenceDto::keepBoth;
  options.forceHydrateCloudFiles = true;

  const Bytes bytes = encoded(options);
  // The last field starts at byte 79 and is the count of an empty path list, 4 bytes, which makes
  // 83.
  ASSERT_EQ(bytes.size(), 83u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), f64_bytes(60.0));
  EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.begin() + 40), f64_bytes(0.9));
  EXPECT_EQ(bytes[40], 1);     // includeSubfolders
  EXPECT_EQ(bytes[48], 1);     // enableRaw
  // The three keep counts are eight bytes wide, so they start at 49, 57 and 65. Only the lowest
  // byte of each is looked at here; the round trip below covers the rest.
  EXPECT_EQ(bytes[49], 1);     // keepCountSmall
  EXPECT_EQ(bytes[57], 2);     // keepCountMedium
  EXPECT_EQ(bytes[65], 0xFD);  // keepCountLarge, two's complement
  EXPECT_EQ(bytes[73], 1);     // showPreviouslyKeptPhotos
  EXPECT_EQ(Bytes(bytes.begin() + 74, bytes.begin() + 78), (Bytes{3, 0, 0, 0}));
  EXPECT_EQ(bytes[78], 1);  // forceHydrateCloudFiles
  EXPECT_EQ(Bytes(bytes.begin() + 79, bytes.end()), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(decoded<ScanOptionsDto>(bytes), options);

  // With paths in the list the record no longer has a fixed size, so only the round trip is
  // checked.
  options.scopePaths = {"/a", "/b"};
  EXPECT_EQ(decoded<ScanOptionsDto>(encoded(options)), options);
}

TEST(RecordCodecTest, ScanEventsAreTaggedVariants) {
  const ScanEventDto grouping = ScanProgressDto{"grouping", 0, 0};
  const Bytes bytes = encoded(grouping);
  // The parts are the tag 0, the text length 8, the text, and 16 zero bytes for the two numbers: 4
  // + 4 + 8 + 16 = 32.
  const Bytes expected = concat({{0, 0, 0, 0}, {8, 0, 0, 0}, {'g', 'r', 'o', 'u', 'p', 'i', 'n', 'g'}, Bytes(16, 0)});
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.size(), 32u);

  ScanSummaryDto summary;
  summary.totalPhotos = 5;
  summary.elapsedSeconds = 1.5;
  const Bytes done = encoded(ScanEventDto{ScanDoneDto{summary}});
  EXPECT_EQ(Bytes(done.begin(), done.begin() + 4), (Bytes{1, 0, 0, 0}));
  // std::get throws if the decoded event holds another alternative, so the tag is checked once
  // more on the way back.
  EXPECT_EQ(std::get<ScanDoneDto>(decoded<ScanEventDto>(done)).summary, summary);
}

TEST(RecordCodecTest, PhotoAndGroupRecordsEndAsTheWireSays) {
  PhotoDto photo;
  photo.id = 7;
  photo.path = "/p/a.jpg";
  // Without its three optional fields the record is 50 bytes long, 8 of them the path "/p/a.jpg".
  // Its last three bytes are the marks of the absent optionals.
  const Bytes bare = encoded(photo);
  EXPECT_EQ(Bytes(bare.end() - 3, bare.end()), (Bytes{0, 0, 0}));
  // id, path, size, blur, two flags, score, keeper flag, three optionals.
  EXPECT_EQ(bare.size(), 8u + 4 + 8 + 8 + 8 + 2 + 8 + 1 + 3);

  // Now all three optionals are filled, so the round trip also reads the values behind their
  // marks.
  photo.timestampUnix = 1;
  photo.thumbnailPath = "/t.jpg";
  photo.userDecision = "keep";
  EXPECT_EQ(decoded<PhotoDto>(encoded(photo)), photo);

  GroupDto group;
  group.kind = "exact_duplicate";
  group.photos = {photo, photo};
  group.similarity = 1.0;
  const Bytes bytes = encoded(group);
  // The similarity comes last: one presence byte and eight bytes of the number.
  EXPECT_EQ(Bytes(bytes.end() - 9, bytes.end()), concat({{1}, f64_bytes(1.0)}));
  EXPECT_EQ(decoded<GroupDto>(bytes), group);
}

TEST(RecordCodecTest, TrashRecordsRoundTrip) {
  // The two entries differ in having a thumbnail and in the last flag, so both forms of the
  // optional pass through one list. The outcome lists below likewise hold one element with only
  // the first field and one with only the second.
  const std::vector<TrashEntryDto> entries{{"e1", "/a.jpg", "/t/a.jpg", 1700000000, "/th.jpg", true},
                                           {"e2", "/b.jpg", "/t/b.jpg", 0, std::nullopt, false}};
  EXPECT_EQ(decoded<std::vector<TrashEntryDto>>(encoded(entries)), entries);
  const TrashedPhotoDto trashed{"e3", false, "no trash on this volume", false};
  EXPECT_EQ(decoded<TrashedPhotoDto>(encoded(trashed)), trashed);
  const std::vector<bridge::TrashPhotoOutcomeDto> outcomes{{trashed, std::nullopt}, {std::nullopt, "no file name"}};
  EXPECT_EQ(decoded<std::vector<bridge::TrashPhotoOutcomeDto>>(encoded(outcomes)), outcomes);
  const std::vector<bridge::TrashRestoreEntryOutcomeDto> restores{
      {TrashRestoreOutcome::driveNotConnected, std::nullopt}, {std::nullopt, "a file is already there"}};
  EXPECT_EQ(decoded<std::vector<bridge::TrashRestoreEntryOutcomeDto>>(encoded(restores)), restores);
}

TEST(RecordCodecTest, InvalidTextIsRepairedWhenEncoded) {
  // The byte 0xFF can never occur in UTF-8 and becomes the three-byte replacement character. The
  // length is that of the repaired text, 4, not of the 2 bytes given.
  EXPECT_EQ(encoded(std::string("a\xFF")), (Bytes{4, 0, 0, 0, 'a', 0xEF, 0xBF, 0xBD}));
}

TEST(RecordCodecTest, DecoderRefusesBrokenMessages) {
  Bytes bad_preference = encoded(ScanOptionsDto{});
  bad_preference[74] = 4;
  Bytes negative_preference = encoded(ScanOptionsDto{});
  // Four bytes of 0xFF are -1 as a signed number. The message has to show -1, so the variant is
  // read as signed.
  std::memset(&negative_preference[74], 0xFF, 4);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  // The overlong case spells a slash in two bytes, and the surrogate case encodes U+D800. Both
  // follow the bit pattern of UTF-8 but are forbidden in it, so checking lead and continuation
  // bytes alone would let them through.
  const std::vector<Case> cases = {
      {"short text", {5, 0, 0, 0, 'a'}, "unexpected end"},
      {"short count", {1, 0}, "unexpected end"},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, "negative count"},
      {"overlong UTF-8", {2, 0, 0, 0, 0xC0, 0xAF}, "invalid UTF-8"},
      {"surrogate", {3, 0, 0, 0, 0xED, 0xA0, 0x80}, "invalid UTF-8"},
      {"preference 4", bad_preference, "Invalid variant for RawJpgPreferenceDto: 4"},
      {"preference -1", negative_preference, "Invalid variant for RawJpgPreferenceDto: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordReader reader(c.bytes);
    try {
      // The size selects the decoder: the options messages have 83 bytes, the text messages at
      // most 7. A new text case must stay at 20 bytes or fewer, or it would be read as options.
      if (c.bytes.size() > 20) {
        (void)RecordCodec::decode<ScanOptionsDto>(reader);
      } else {
        (void)RecordCodec::decode<std::string>(reader);
      }
      // This line is reached only if no exception was thrown. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "decoded";
    } catch (const RecordFormatError& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
    }
  }
  // A huge count with few bytes is refused without reserving for it.
  const Bytes huge_count{0xFF, 0xFF, 0xFF, 0x7F, 1};
  // The count reads as 2147483647 numbers of eight bytes each, while a single byte follows.
  RecordReader huge(huge_count);
  EXPECT_THROW((void)RecordCodec::decode<std::vector<int64_t>>(huge), RecordFormatError);
  // Tags 0 and 1 stand for progress and done, so 2 is the first one without a meaning.
  const Bytes unknown_tag{2, 0, 0, 0};
  RecordReader tag(unknown_tag);
  EXPECT_THROW((void)RecordCodec::decode<ScanEventDto>(tag), RecordFormatError);
}

}  // namespace
}  // namespace tovrin::bridge
