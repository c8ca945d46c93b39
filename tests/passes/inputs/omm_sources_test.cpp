// Element files of every form in a run: one set of objects given as
// two-line text, CSV, JSON, XML and KVN gives the same crossings to a
// millisecond; catalogue numbers compare as numbers in any form; a file
// without a usable set is the run's failure, naming what it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "passes/inputs/element_sources.h"
#include "passes/inputs/object_selection.h"
#include "passes/objects/transmitter.h"
#include "passes/search/plane/plane_crossings.h"
#include "support/element_files.h"
#include "support/iss_record.h"

namespace korvel::passes {
namespace {

using testing::ScratchDirectory;

std::string fixture(const std::string& name) {
  return std::string(KORVEL_TEST_DATA) + "/omm/" + name;
}

// Crossings of the fence plane in two days from each set's epoch.
// What a read gives: the records, or the failure, and the warnings.
struct Read {
  ElementFiles files;
  std::string failure;
  std::vector<std::string> warnings;
};

Read readFiles(const std::vector<std::string>& names) {
  Read r;
  Result<ElementFiles> read =
      readElementFiles(names, [&](const std::string& w) { r.warnings.push_back(w); });
  if (read)
    r.files = std::move(*read);
  else
    r.failure = read.message();
  return r;
}

std::vector<std::vector<double>> crossingsOf(const std::string& file) {
  const Read read = readFiles({file});
  EXPECT_TRUE(read.failure.empty()) << read.failure;
  const ElementFiles& files = read.files;
  const Transmitter& fence = fenceTransmitter();
  const SiteFrame site = siteFrameOf(fence.site);
  std::vector<std::vector<double>> all;
  for (const ElementRecord& r : files.records) {
    const MadeObject made = objectOfTwoLine(*r.twoLine(), ModelKind::Sgp4);
    EXPECT_TRUE(made.object) << made.problem;
    const TrackedObject& object = *made.object;
    const StateFunction stateAt = [&](double t) { return objectStateAt(object, t); };
    // The same window for every form: from the whole second after the epoch.
    const double start = std::ceil(object.epoch);
    std::vector<double> times;
    for (const PlaneCrossing& c :
         findPlaneCrossings(stateAt, site, fence.plane, start, start + 2 * 86400).crossings)
      times.push_back(c.time);
    all.push_back(times);
  }
  return all;
}

// The two-line epoch is a day fraction of 8 decimals (0.864 ms); the OMM
// epoch from it is rounded to the microsecond and its angles come back
// through radians, a few units in the last place. The crossings move by
// far less than the millisecond to which the search refines them.
TEST(OmmSources, EveryFormGivesTheSameCrossings) {
  const std::vector<std::vector<double>> tle = crossingsOf(fixture("sets.tle"));
  ASSERT_EQ(tle.size(), 4U);
  std::size_t crossings = 0;
  for (const std::vector<double>& times : tle) crossings += times.size();
  EXPECT_GT(crossings, 20U);
  for (const char* form : {"sets.csv", "sets.json", "sets.xml", "sets.kvn"}) {
    SCOPED_TRACE(form);
    const std::vector<std::vector<double>> omm = crossingsOf(fixture(form));
    ASSERT_EQ(omm.size(), tle.size());
    for (std::size_t i = 0; i < tle.size(); ++i) {
      ASSERT_EQ(omm[i].size(), tle[i].size()) << i;
      for (std::size_t j = 0; j < tle[i].size(); ++j) EXPECT_NEAR(omm[i][j], tle[i][j], 0.001);
    }
  }
}

TEST(OmmSources, CatalogueNumbersInAnyForm) {
  const ElementFiles files = readFiles({fixture("sets.tle"), fixture("sets.csv")}).files;
  ASSERT_EQ(files.records.size(), 8U);
  EXPECT_EQ(files.records[1].catalog(), "115544");
  EXPECT_EQ(files.records[1].catalogNumber, 115544);
  EXPECT_EQ(files.records[5].catalog(), "115544");
  for (const char* wanted : {"115544", "B5544", "b5544", "0115544"}) {
    const Selection s = selectObjects(files.records, {wanted}, std::nullopt, 0);
    EXPECT_TRUE(s.unmatched.empty()) << wanted;
    ASSERT_EQ(s.objects.size(), 1U) << wanted;  // one object of two sets
    EXPECT_EQ(s.objects[0].catalog, "115544");
  }
  const Selection none = selectObjects(files.records, {"5", "15544"}, std::nullopt, 0);
  ASSERT_EQ(none.unmatched.size(), 1U);
  EXPECT_EQ(none.unmatched[0].rfind("no element set matches --sat '15544'; the nearest names: ", 0),
            0U)
      << none.unmatched[0];

  // KORVEL.ORB keeps numbers above 99999 as Alpha-5.
  const ScratchDirectory dir;
  std::string record = testing::ISS_RECORD;
  record.replace(record.find("25544"), 5, "B5544");
  const ElementFiles own = readFiles({dir.put("KORVEL.ORB", record)}).files;
  ASSERT_EQ(own.records.size(), 1U);
  EXPECT_EQ(own.records[0].catalog(), "115544");
}

TEST(OmmSources, FilesWithoutAUsableSet) {
  const ScratchDirectory dir;
  std::string typeFour = testing::ISS_2008_TWO_LINE;
  typeFour.replace(typeFour.find(" 0  2927"), 8, " 4  2921");
  const struct {
    const char* name;
    std::string bytes;
    std::string failure;  // after "'FILE': no element set: "
    std::size_t warnings;
  } cases[] = {
      {"empty.txt", "", "the file is empty", 0},
      {"page.txt", "<!DOCTYPE html>\n<html><body>Not found</body></html>\n",
       "the first line looks like HTML (a web page, not element sets)", 0},
      {"names.txt", "ISS\nHUBBLE\n", "the first line is 'ISS'", 0},
      {"type4.txt", typeFour, "its 1 two-line set was skipped (see the warnings above)", 1},
      {"empty.json", "[]", "the first line is '[]'", 0},
      {"bad.csv", "NORAD_CAT_ID,EPOCH\n5,2026-01-01T00:00:00\n6,x\n",
       "its 2 OMM CSV sets were skipped (see the warnings above)", 2},
  };
  const std::string good = dir.put("good.txt", testing::ISS_2008_TWO_LINE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.put(c.name, c.bytes);
    const Read read = readFiles({good, path});
    EXPECT_EQ(read.failure, "'" + path + "': no element set: " + c.failure);
    EXPECT_EQ(read.warnings.size(), c.warnings);
  }
  EXPECT_NE(readFiles({dir.path() / "type4.txt"})
                .warnings[0]
                .find(":2: ephemeris type 4 (column 63 of line 1) is an element set of another "
                      "propagator, not SGP4; set skipped"),
            std::string::npos);
}

}  // namespace
}  // namespace korvel::passes
