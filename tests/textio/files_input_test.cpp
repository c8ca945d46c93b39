// Reading text files: the line rules, chunks, names found ignoring case,
// what may be read, and the errors of a failed open.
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

std::vector<std::string> allLines(InputFile& f) {
  std::vector<std::string> lines;
  while (!atEnd(f)) lines.push_back(readLine(f));
  return lines;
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
      {"Ctrl-Z first",
       "\x1a"
       "abc",
       {}},
      {"commas and quotes plain", "\"a\",b\r\n", {"\"a\",b"}},
      {"no length limit", std::string(100000, 'x') + "\r\n", {std::string(100000, 'x')}},
      {"empty file", "", {}},
      {"byte-order mark skipped", "\xEF\xBB\xBFone\r\ntwo\r\n", {"one", "two"}},
      {"byte-order mark alone", "\xEF\xBB\xBF", {}},
      {"byte-order mark only at the start",
       "a\r\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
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
      {"many short lines",
       [] {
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

}  // namespace
}  // namespace korvel
