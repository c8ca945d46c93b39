// Reading the element files of a run: two-line files with their warnings,
// the program's own element file through its own reader, files that cannot
// be read, and the default choice in a directory.
#include "passes/inputs/element_sources.h"

#include <gtest/gtest.h>

#include "support/element_files.h"
#include "support/iss_record.h"

namespace korvel::passes {
namespace {

using testing::DELTA_DEB_TWO_LINE;
using testing::ISS_2008_TWO_LINE;
using testing::ScratchDirectory;

TEST(ElementSources, TwoLineFilesWithABrokenSet) {
  const ScratchDirectory dir;
  std::string broken = DELTA_DEB_TWO_LINE;
  broken[broken.find("3985")] = '9';  // the checksum of line 1 no longer matches
  const std::string a = dir.put("a.txt", ISS_2008_TWO_LINE + broken);
  // CR LF line ends and no name lines.
  std::string bare = DELTA_DEB_TWO_LINE.substr(DELTA_DEB_TWO_LINE.find('\n') + 1);
  for (std::size_t at = bare.find('\n'); at != std::string::npos; at = bare.find('\n', at + 2))
    bare.insert(at, "\r");
  const std::string b = dir.put("b.txt", bare);

  std::vector<std::string> warnings;
  const Result<ElementFiles> read =
      readElementFiles({a, b}, [&](const std::string& w) { warnings.push_back(w); });
  ASSERT_TRUE(read.ok()) << read.message();
  const ElementFiles& files = *read;
  ASSERT_EQ(files.records.size(), 2U);
  EXPECT_EQ(files.records[0].catalog(), "25544");
  EXPECT_EQ(files.records[0].name(), "ISS (ZARYA)");
  EXPECT_EQ(files.files, (std::vector<std::string>{a, b}));
  EXPECT_EQ(files.records[0].file, 0U);
  EXPECT_EQ(files.records[1].file, 1U);
  EXPECT_NE(files.records[0].twoLine(), nullptr);
  EXPECT_DOUBLE_EQ(files.records[0].epoch, 1221912000.0 + 0.01782528 * 86400);
  EXPECT_EQ(files.records[1].catalog(), "06251");
  EXPECT_EQ(files.records[1].name(), "");
  EXPECT_EQ(files.skipped, 1);
  ASSERT_EQ(warnings.size(), 1U);
  // The warning names the file and the line of the broken set's line 1.
  EXPECT_EQ(warnings[0].rfind(a + ":5: ", 0), 0U) << warnings[0];
  EXPECT_NE(warnings[0].find("set skipped"), std::string::npos);
}

// A file of many pieces read on several threads after another file: the
// records in file order without the skipped sets, the warnings in line
// order, the same on one thread.
TEST(ElementSources, ALargeFileReadOnThreads) {
  const ScratchDirectory dir;
  std::string broken = DELTA_DEB_TWO_LINE;
  broken[broken.find("3985")] = '9';
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += i % 7 == 3 ? broken : i % 2 == 0 ? ISS_2008_TWO_LINE : DELTA_DEB_TWO_LINE;
  const std::string first = dir.put("first.txt", ISS_2008_TWO_LINE);
  const std::string large = dir.put("large.txt", text);
  const sgp4::TwoLineText whole = sgp4::readTwoLineText(text);
  for (const unsigned threads : {1U, 4U}) {
    std::vector<std::string> warnings;
    const Result<ElementFiles> read = readElementFiles(
        {first, large}, [&](const std::string& w) { warnings.push_back(w); }, threads);
    ASSERT_TRUE(read.ok()) << read.message();
    ASSERT_EQ(read->records.size(), whole.sets.size() + 1);
    for (std::size_t i = 0; i < whole.sets.size(); ++i) {
      const ElementRecord& r = read->records[i + 1];
      ASSERT_EQ(r.file, 1U);
      ASSERT_EQ(r.name(), whole.sets[i].name) << i;
      ASSERT_EQ(r.twoLine()->epochDay, whole.sets[i].epochDay) << i;
    }
    ASSERT_EQ(warnings.size(), whole.warnings.size());
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_EQ(warnings[i].rfind(large + ":" + std::to_string(whole.warnings[i].line) + ": ", 0),
                0U)
          << warnings[i];
    EXPECT_EQ(read->skipped, static_cast<int>(whole.warnings.size()));
  }
}

TEST(ElementSources, TheProgramsOwnElementFile) {
  const ScratchDirectory dir;
  // A title line before the records, as the interactive reader allows.
  const std::string orb =
      dir.put("KORVEL.ORB", "AMSAT listing\r\n" + testing::ISS_RECORD + testing::ISS_RECORD);
  const Result<ElementFiles> read = readElementFiles({orb}, {});
  ASSERT_TRUE(read.ok()) << read.message();
  const ElementFiles& files = *read;
  ASSERT_EQ(files.records.size(), 2U);
  const ElementRecord& r = files.records[0];
  EXPECT_EQ(r.twoLine(), nullptr);
  ASSERT_NE(r.ownFile(), nullptr);
  EXPECT_EQ(r.catalog(), "25544");
  EXPECT_EQ(r.name(), "ISS");
  EXPECT_EQ(r.ownFile()->elements.meanMotion, 15.72125391);
  EXPECT_DOUBLE_EQ(r.epoch, 1221912000.0 + 0.01782528 * 86400);

  // A record cut short is an unreadable file, named.
  const std::string cut = testing::ISS_RECORD.substr(0, testing::ISS_RECORD.find("Mean Motion"));
  const Result<ElementFiles> bad = readElementFiles({dir.put("CUT.ORB", cut)}, {});
  EXPECT_EQ(bad.message(),
            "cannot read '" + (dir.path() / "CUT.ORB").string() + "': Input past end of file");
}

TEST(ElementSources, FilesThatCannotBeRead) {
  const ScratchDirectory dir;
  const std::string good = dir.put("good.txt", ISS_2008_TWO_LINE);
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {(dir.path() / "missing.txt").string(), "No such file or directory"},
      {dir.path().string(), "Is a directory"},
  };
  for (const auto& c : cases) {
    const Result<ElementFiles> files = readElementFiles({good, c.name}, {});
    EXPECT_FALSE(files.ok());
    EXPECT_EQ(files.message(), "cannot read '" + c.name + "': " + c.reason);
  }
  // A name in another case than the file's finds it, when only one file has it.
  const Result<ElementFiles> upper = readElementFiles({(dir.path() / "GOOD.TXT").string()}, {});
  ASSERT_TRUE(upper.ok()) << upper.message();
  EXPECT_EQ(upper->records.size(), 1U);
  EXPECT_EQ(upper->files[upper->records[0].file], good);
  dir.put("Good.txt", ISS_2008_TWO_LINE);
  EXPECT_FALSE(readElementFiles({(dir.path() / "GOOD.TXT").string()}, {}).ok());
  // A name that would act on a terminal is shown harmless.
  const Result<ElementFiles> files = readElementFiles({"\x1b[2J.txt"}, {});
  EXPECT_EQ(files.message(), "cannot read '?[2J.txt': No such file or directory");
}

TEST(ElementSources, DefaultChoiceInADirectory) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> chosen;  // file names, or empty with a problem
    const char* problem;
  };
  const Case cases[] = {
      {{"KORVEL.ORB", "visual.txt"}, {"visual.txt"}, ""},
      {{"KORVEL.ORB", "Visual.Txt"}, {"Visual.Txt"}, ""},
      {{"KORVEL.ORB"}, {"KORVEL.ORB"}, ""},
      {{"VISUAL.TXT", "visual.txt"}, {}, "both 'VISUAL.TXT' and 'visual.txt' are here"},
      {{"AMATEUR.TXT"}, {}, "no element sets: neither VISUAL.TXT nor KORVEL.ORB"},
  };
  for (const Case& c : cases) {
    const ScratchDirectory dir;
    for (const std::string& f : c.files) dir.put(f, ISS_2008_TWO_LINE);
    const Result<std::vector<std::string>> chosen = defaultElementFiles(dir.path());
    std::vector<std::string> names;
    if (chosen)
      for (const std::string& p : *chosen) names.push_back(std::filesystem::path(p).filename());
    EXPECT_EQ(names, c.chosen) << c.files[0];
    EXPECT_EQ(chosen.ok(), c.chosen.size() == 1) << c.files[0];
    EXPECT_NE(chosen.message().find(c.problem), std::string::npos) << chosen.message();
  }
  // A directory named VISUAL.TXT is no element file.
  const ScratchDirectory dir;
  std::filesystem::create_directory(dir.path() / "VISUAL.TXT");
  dir.put("KORVEL.ORB", ISS_2008_TWO_LINE);
  const Result<std::vector<std::string>> chosen = defaultElementFiles(dir.path());
  ASSERT_TRUE(chosen.ok()) << chosen.message();
  ASSERT_EQ(chosen->size(), 1U);
  EXPECT_EQ(std::filesystem::path((*chosen)[0]).filename(), "KORVEL.ORB");
}

}  // namespace
}  // namespace korvel::passes
