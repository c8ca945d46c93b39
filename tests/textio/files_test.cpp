#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "temp_dir.h"
#include "textio/files.h"
#include "textio/run_time_error.h"

namespace korvel {
namespace {

std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e.text;
  }
  return "no error";
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(ReadLine, LineEnds) {
  using namespace std::string_literals;
  const LineCase cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"LF alone", "one\ntwo\n", {"one", "two"}},
      {"LF then CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"NUL dropped", "a\0b\r\n"s, {"ab"}},
      {"Ctrl-Z ends the file", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z first", "\x1a" "abc", {}},
      {"commas and quotes plain", "\"a\",b\r\n", {"\"a\",b"}},
      {"no length limit", std::string(100000, 'x') + "\r\n", {std::string(100000, 'x')}},
      {"empty file", "", {}},
  };
  for (const LineCase& c : cases) {
    InputFile f = inputFromBytes("T", c.bytes);
    std::vector<std::string> lines;
    while (!atEnd(f)) lines.push_back(readLine(f));
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(errorOf([&] { readLine(f); }), errors::INPUT_PAST_END) << c.name;
  }
}

using Files = testing::TempDirTest;

TEST_F(Files, ReadsAWholeFileByName) {
  put("AMATEUR.TXT", "ISS\r\n1 25544U\n2 25544\r");
  InputFile f = openInput(path("AMATEUR.TXT"));
  EXPECT_EQ(readLine(f), "ISS");
  EXPECT_EQ(readLine(f), "1 25544U");
  EXPECT_EQ(readLine(f), "2 25544");
  EXPECT_TRUE(atEnd(f));
}

TEST_F(Files, OpenErrors) {
  std::filesystem::create_directory(dir / "sub");
  const struct {
    std::function<void()> call;
    std::string_view error;
  } cases[] = {
      {[&] { openInput(path("MISSING.ORB")); }, errors::FILE_NOT_FOUND},
      {[&] { openInput(path("nodir/KORVEL.ORB")); }, errors::PATH_NOT_FOUND},
      {[&] { openOutput(path("nodir/KORVEL.OUT")); }, errors::PATH_NOT_FOUND},
      {[&] { openOutputReplacing(path("nodir/KORVEL.ORB")); }, errors::PATH_NOT_FOUND},
      {[&] { openInput(""); }, errors::BAD_FILE_NAME},
      {[&] { openOutput(""); }, errors::BAD_FILE_NAME},
      {[&] { openInput(std::string("A\0B", 3)); }, errors::BAD_FILE_NAME},
      {[&] { openInput(path(std::string(300, 'N'))); }, errors::BAD_FILE_NAME},
      {[&] { openOutput(path(std::string(300, 'N'))); }, errors::BAD_FILE_NAME},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error);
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
  EXPECT_EQ(std::filesystem::status(path("KORVEL.ORB")).permissions(), std::filesystem::perms(0640));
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

TEST_F(Files, AbandonedReplacementKeepsTheOldFile) {
  put("KORVEL.ORB", "old\r\n");
  OutputFile f = openOutputReplacing(path("KORVEL.ORB"));
  writeBytes(f, "half");
  abandonOutput(f);
  EXPECT_EQ(contents("KORVEL.ORB"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

}  // namespace
}  // namespace korvel
