#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "support/temp_dir.h"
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

// The error a call raised, whole; an empty text when it raised none.
RunTimeError failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e;
  }
  return {};
}

std::vector<std::string> allLines(InputFile& f) {
  std::vector<std::string> lines;
  while (!atEnd(f)) lines.push_back(readLine(f));
  return lines;
}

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
      {"byte-order mark skipped", "\xEF\xBB\xBFone\r\ntwo\r\n", {"one", "two"}},
      {"byte-order mark alone", "\xEF\xBB\xBF", {}},
      {"byte-order mark only at the start", "a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
      {"part of a byte-order mark stays", "\xEF\xBBx\r\n", {"\xEF\xBBx"}},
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

// A file is taken in chunks: a line end, a Ctrl-Z or a NUL on either side of
// a chunk's end reads as it does from memory.
TEST_F(Files, ReadsAcrossChunksAsFromMemory) {
  constexpr std::size_t CHUNK = 64 * 1024;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string filler(CHUNK - 1, 'x');
  const std::vector<Case> cases = {
      {"CR last of a chunk, LF first of the next", filler + "\r\nnext\r\n"},
      {"CR LF first of a chunk", filler + "y\r\nnext"},
      {"Ctrl-Z first of a chunk", filler + "y\x1arest\r\n"},
      {"NUL at a chunk end", filler + std::string(1, '\0') + "z\r\n"},
      {"byte-order mark before many chunks", "\xEF\xBB\xBF" + std::string(3 * CHUNK, 'a') + "\rb"},
      {"many short lines", [] {
         std::string text;
         for (int i = 0; i < 20000; ++i) text += "1 25544U " + std::to_string(i) + "\r\n";
         return text;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("T.TXT", c.bytes);
    InputFile file = openInput(path("T.TXT"));
    InputFile memory = inputFromBytes("T", c.bytes);
    const std::vector<std::string> fromFile = allLines(file);
    EXPECT_EQ(fromFile, allLines(memory));
    EXPECT_EQ(file.lineNumber, static_cast<long>(fromFile.size()));
    EXPECT_LE(file.buffer.capacity(), 2 * CHUNK);  // never the whole file
  }
}

// A name that is not there opens the one file of its directory that has it
// ignoring case, as on the PC; an exact name always comes first.
TEST_F(Files, NameFoundIgnoringCase) {
  std::filesystem::create_directory(dir / "sub");
  struct Case {
    std::vector<std::string> present;
    std::string asked;
    std::string opens;  // the file read, or the error text
  };
  const std::vector<Case> cases = {
      {{"visual.txt"}, "VISUAL.TXT", "visual.txt"},
      {{"korvel.orb"}, "KORVEL.ORB", "korvel.orb"},
      {{"Amateur.Txt"}, "AMATEUR.TXT", "Amateur.Txt"},
      {{"VISUAL.TXT", "visual.txt"}, "VISUAL.TXT", "VISUAL.TXT"},
      {{"VISUAL.TXT", "visual.txt"}, "Visual.txt", "File not found"},
      {{"sub/visual.txt"}, "sub/VISUAL.TXT", "sub/visual.txt"},
      {{"sub/visual.txt"}, "SUB/visual.txt", "Path not found"},
      {{"visual.txt"}, "VISUAL.TX", "File not found"},
      {{"visual.txt"}, "VISUAL.TXT.", "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    for (const std::string& name : c.present) put(name, name + "\r\n");
    const RunTimeError error = failureOf([&] {
      InputFile f = openInput(path(c.asked));
      EXPECT_EQ(f.name, path(c.opens));
      EXPECT_EQ(readLine(f), c.opens);
    });
    if (!error.text.empty()) {
      EXPECT_EQ(error.text, c.opens);
      EXPECT_EQ(error.file, path(c.asked));  // the name asked for, as typed
    }
    for (const std::string& name : c.present) std::filesystem::remove(dir / name);
  }
  // Two that match ignoring case: which one is meant cannot be told.
  put("visual.txt", "");
  put("Visual.txt", "");
  EXPECT_EQ(failureOf([&] { openInput(path("VISUAL.TXT")); }).detail,
            "more than one name matches it ignoring case");
}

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

// Only a regular file is read: a FIFO, a device or a directory under the
// name is an error that names it, at once (a FIFO without a writer must not
// hold the open).
TEST_F(Files, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkfifo(path("FIFO.TXT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "ZERO.TXT");
  std::filesystem::create_directory(dir / "DIR.TXT");
  put("PLAIN.TXT", "x\r\n");
  std::filesystem::create_symlink(dir / "PLAIN.TXT", dir / "LINK.TXT");
  struct Case {
    const char* name;
    const char* detail;  // nullptr: read as a file
    const char* found;   // the name the error names
  };
  const Case cases[] = {{"FIFO.TXT", "not a regular file", "FIFO.TXT"},
                        {"ZERO.TXT", "not a regular file", "ZERO.TXT"},
                        {"zero.txt", "not a regular file", "ZERO.TXT"},
                        {"DIR.TXT", "a directory", "DIR.TXT"},
                        {"LINK.TXT", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunTimeError error = failureOf([&] {
      InputFile f = openInput(path(c.name));
      EXPECT_EQ(readLine(f), "x");
    });
    if (!c.detail) {
      EXPECT_EQ(error.text, "");
      continue;
    }
    EXPECT_EQ(error.text, errors::PATH_FILE_ACCESS);
    EXPECT_EQ(error.detail, c.detail);
    EXPECT_EQ(error.file, path(c.found));
  }
}

TEST_F(Files, ErrorsNameTheirFile) {
  EXPECT_EQ(failureOf([&] { openInput(path("AMATEUR.TXT")); }).file, path("AMATEUR.TXT"));
  InputFile empty = inputFromBytes("VISUAL.TXT", "");
  const RunTimeError past = failureOf([&] { readLine(empty); });
  EXPECT_EQ(past.text, errors::INPUT_PAST_END);
  EXPECT_EQ(past.file, "VISUAL.TXT");
}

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
