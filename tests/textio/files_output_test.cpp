// Writing files: plain files, atomic replacements, whole records kept on a
// full disk, and the owner that abandons what it did not close.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/raised_error.h"
#include "support/temp_dir.h"
#include "textio/files.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

using testing::errorOf;
using testing::failureOf;

// Runs `call` with writes limited to `limit` bytes a file, as a full disk
// limits them.
void withFileSizeLimit(rlim_t limit, const std::function<void()>& call) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  call();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
}

using Files = testing::TempDirTest;

TEST_F(Files, CreatedFilesKeepTheirNames) {
  put("korvel.out", "the user's own\r\n");
  put("korvel.orb", "the user's own\r\n");
  OutputFile out = openOutput(path("KORVEL.OUT"));
  writeBytes(out, "report\r\n");
  closeOutput(out);
  OutputFile orb = openOutputReplacing(path("KORVEL.ORB"));
  writeBytes(orb, "elements\r\n");
  closeOutput(orb);
  EXPECT_EQ(contents("KORVEL.OUT"), "report\r\n");
  EXPECT_EQ(contents("KORVEL.ORB"), "elements\r\n");
  EXPECT_EQ(contents("korvel.out"), "the user's own\r\n");
  EXPECT_EQ(contents("korvel.orb"), "the user's own\r\n");
}

TEST_F(Files, WriteCreatesOrEmpties) {
  put("KORVEL.OUT", "old contents that are longer");
  OutputFile f = openOutput(path("KORVEL.OUT"));
  writeBytes(f, "new\r\n");
  flushOutput(f);
  EXPECT_EQ(contents("KORVEL.OUT"), "new\r\n");  // flushed: visible before close
  closeOutput(f);
  EXPECT_FALSE(f.open());
  EXPECT_EQ(contents("KORVEL.OUT"), "new\r\n");
}

TEST_F(Files, DiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  OutputFile f = openOutput("/dev/full");
  writeBytes(f, "x");
  EXPECT_EQ(errorOf([&] { flushOutput(f); }), errors::DISK_FULL);
  EXPECT_FALSE(f.open());
}

TEST_F(Files, ReplacementAppearsOnlyAtClose) {
  put("KORVEL.ORB", "old\r\n");
  std::filesystem::permissions(path("KORVEL.ORB"), std::filesystem::perms(0640));
  OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
  writeBytes(f, "new\r\n");
  flushOutput(f);
  EXPECT_EQ(contents("KORVEL.ORB"), "old\r\n");
  closeOutput(f);
  EXPECT_EQ(contents("KORVEL.ORB"), "new\r\n");
  // The replacement keeps the old file's permissions.
  EXPECT_EQ(std::filesystem::status(path("KORVEL.ORB")).permissions(),
            std::filesystem::perms(0640));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(Files, FailedReplacementKeepsTheOldFile) {
  put("KORVEL.ORB", "old\r\n");
  // The file size limit makes the write fail as a full disk does.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
  const std::string error = errorOf([&] {
    for (int i = 0; i < 100; ++i) writeBytes(f, std::string(1000, 'x'));
    closeOutput(f);
  });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(error, errors::DISK_FULL);
  EXPECT_FALSE(f.open());
  EXPECT_EQ(contents("KORVEL.ORB"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
}

// A write the disk cannot take whole leaves the file ending at its last
// whole line, whether the failing flush held one record or several.
TEST_F(Files, FailedWriteKeepsWholeRecords) {
  const std::string record = std::string(98, 'r') + "\r\n";  // 100 bytes
  struct Case {
    const char* what;
    rlim_t limit;
    int recordsPerFlush;
    std::size_t kept;  // bytes left in the file
  };
  const Case cases[] = {
      {"limit inside the eleventh record", 1050, 1, 1000},
      {"limit inside a line end", 1099, 1, 1000},
      {"limit inside the second of three flushed together", 450, 3, 400},
      {"limit inside the first record", 50, 1, 0},
      {"limit inside a chunk written before any flush", 200050, 1000000, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFile f = openOutput(path("KORVEL.OUT"));
    std::string error;
    withFileSizeLimit(c.limit, [&] {
      error = errorOf([&] {
        for (int i = 1; i <= 5000; ++i) {
          writeBytes(f, record.substr(0, 40));  // a record is written in items
          writeBytes(f, record.substr(40));
          if (i % c.recordsPerFlush == 0) flushOutput(f);
        }
      });
    });
    EXPECT_EQ(error, errors::DISK_FULL);
    EXPECT_FALSE(f.open());
    const std::string kept = contents("KORVEL.OUT");
    EXPECT_EQ(kept.size(), c.kept);
    std::string whole;
    while (whole.size() < c.kept) whole += record;
    EXPECT_TRUE(kept == whole) << "the file does not hold whole records only";
  }
}

// What a signal handler does during a save: the temporary file goes, the
// old file stays.
TEST_F(Files, TemporaryFilesAreRemovedOnRequest) {
  put("KORVEL.ORB", "old\r\n");
  OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
  writeBytes(f, "new\r\n");
  flushOutput(f);
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
  removeTemporaryFiles();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_EQ(contents("KORVEL.ORB"), "old\r\n");
  abandonOutput(f);
  // A save that completed has nothing left to remove.
  OutputFile g = openOutputReplacing(path("KORVEL.ORB"));
  writeBytes(g, "new\r\n");
  closeOutput(g);
  put("KORVEL.ORB.keep.tmp", "not ours");
  removeTemporaryFiles();
  EXPECT_EQ(contents("KORVEL.ORB"), "new\r\n");
  EXPECT_EQ(contents("KORVEL.ORB.keep.tmp"), "not ours");
}

TEST_F(Files, AbandonedReplacementKeepsTheOldFile) {
  put("KORVEL.ORB", "old\r\n");
  OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
  writeBytes(f, "half");
  abandonOutput(f);
  EXPECT_EQ(contents("KORVEL.ORB"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// An output file is owned: an owner that goes without closing it abandons
// it, and a move hands the file over whole.
TEST_F(Files, OutputFileOwnerAbandonsWhatItDidNotClose) {
  const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(dir), {}); };
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  const auto descriptorsBefore = openDescriptors();
  put("KORVEL.ORB", "old\r\n");
  {
    OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
    writeBytes(f, "new\r\n");
    flushOutput(f);
    ASSERT_EQ(entries(), 2);
  }
  EXPECT_EQ(contents("KORVEL.ORB"), "old\r\n");
  EXPECT_EQ(entries(), 1) << "the temporary file is left";

  // Moved to a new owner and closed there: the first owner removes nothing.
  {
    std::optional<OutputFile> first = openOutputReplacing(path("KORVEL.ORB"));
    writeBytes(*first, "moved\r\n");
    OutputFile second = std::move(*first);
    EXPECT_FALSE(first->open());
    EXPECT_TRUE(first->temporaryName.empty());
    first.reset();  // the owner moved from goes before the new one closes
    closeOutput(second);
  }
  EXPECT_EQ(contents("KORVEL.ORB"), "moved\r\n");
  EXPECT_EQ(entries(), 1);

  // A file assigned over an unfinished replacement abandons it.
  {
    OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
    writeBytes(f, "lost\r\n");
    f = openOutput(path("KORVEL.OUT"));
    writeBytes(f, "kept\r\n");
    flushOutput(f);
    writeBytes(f, "not flushed");
  }
  EXPECT_EQ(contents("KORVEL.ORB"), "moved\r\n");
  // A plain file is closed with what was flushed.
  EXPECT_EQ(contents("KORVEL.OUT"), "kept\r\n");
  EXPECT_EQ(entries(), 2);
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

}  // namespace
}  // namespace korvel
