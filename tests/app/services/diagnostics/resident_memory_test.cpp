// Resident memory from a status file as Linux writes it, and from this process's own.
#include "services/diagnostics/resident_memory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tovrin::app {
namespace {

TEST(ResidentMemoryTest, ReadsCurrentAndPeakLines) {
  // VmPeak is the peak of virtual memory, not of resident memory, so a reader that looked for any
  // peak line would take the wrong number.
  const QByteArray head = "Name:\ttovrin\nUmask:\t0022\nState:\tS (sleeping)\nVmPeak:\t 1234568 kB\n";
  // The kernel's kB are units of 1,024 bytes, so 204800 kB become 209,715,200 bytes. Both lines
  // are needed: one that is missing or in another unit makes the whole result null, not half
  // filled.
  const struct {
    const char* name;
    QByteArray status;
    std::optional<ResidentMemory> expected;
  } cases[] = {
      {"both lines", head + "VmHWM:\t  204800 kB\nVmRSS:\t  102400 kB\nRssAnon:\t   51200 kB\n",
       ResidentMemory{102400LL * 1024, 204800LL * 1024}},
      {"no peak line", head + "VmRSS:\t  102400 kB\n", std::nullopt},
      {"a line of another unit", head + "VmHWM:\t  204800 kB\nVmRSS:\t  100 MB\n", std::nullopt},
      {"the names only as part of others", head + "XVmHWM:\t 1 kB\nXVmRSS:\t 1 kB\n", std::nullopt},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    QFile file(folder.filePath("status"));
    // One file serves all cases, so it is truncated to keep lines of a longer earlier status from
    // staying behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.status);
    file.close();
    const std::optional<ResidentMemory> memory = readResidentMemory(file.fileName());
    ASSERT_EQ(memory.has_value(), c.expected.has_value()) << c.name;
    // Past the assertion above, no value here means that none was expected either, so there is
    // nothing to compare.
    if (!memory) continue;
    EXPECT_EQ(memory->currentBytes, c.expected->currentBytes) << c.name;
    EXPECT_EQ(memory->peakBytes, c.expected->peakBytes) << c.name;
  }
  EXPECT_EQ(readResidentMemory(folder.filePath("missing")).has_value(), false);
}

TEST(ResidentMemoryTest, ThisProcessHasAPeakAtLeastItsCurrentSize) {
  const std::optional<ResidentMemory> memory = readResidentMemory();
  ASSERT_TRUE(memory.has_value());
  EXPECT_GT(memory->currentBytes, 0);
  // The real sizes differ from run to run, so the relation between the two is checked and not
  // their values.
  EXPECT_GE(memory->peakBytes, memory->currentBytes);
}

}  // namespace
}  // namespace tovrin::app
