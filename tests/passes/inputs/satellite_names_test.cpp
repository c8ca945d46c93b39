// Names and designators as people type them after --sat, which sets they
// take when several could answer, and the names offered when none does.
#include "passes/inputs/satellite_names.h"

#include <gtest/gtest.h>

#include "passes/inputs/object_selection.h"
#include "support/element_files.h"
#include "support/iss_record.h"

namespace korvel::passes {
namespace {

// Builds element records by hand or from a scratch file and asks how a typed value is matched,
// from one name or designator up to the choice selectObjects makes. A value is graded as a whole
// name, a word prefix or nothing, and the last test relies on that ranking.
TEST(SatelliteNames, WholeNameThenWordPrefix) {
  const struct {
    const char* wanted;
    const char* name;
    NameMatch match;
  } cases[] = {
      {"iss (zarya)", "ISS (ZARYA)", NameMatch::Whole},
      {"ISS(ZARYA)", "ISS (ZARYA)", NameMatch::Whole},
      {" i s s ", "ISS", NameMatch::Whole},
      {"ISS", "ISS (ZARYA)", NameMatch::WordPrefix},
      {"zarya", "ISS (ZARYA)", NameMatch::WordPrefix},
      {"(zarya", "ISS (ZARYA)", NameMatch::WordPrefix},
      {"starlink-3", "STARLINK-3012", NameMatch::WordPrefix},
      {"starlink 30", "STARLINK-3012", NameMatch::None},
      {"vanguard", "VANGUARD 1", NameMatch::WordPrefix},
      {"arya", "ISS (ZARYA)", NameMatch::None},  // not the start of a word
      {"SS", "ISS (ZARYA)", NameMatch::None},
      {"ISS (ZARYA) 2", "ISS (ZARYA)", NameMatch::None},
      {"", "ISS", NameMatch::None},
      {"ISS", "", NameMatch::None},
  };
  // The typed value is turned into a key by nameKey first, while the record's name is passed as it
  // stands. Blanks do not matter, so "ISS(ZARYA)" is the whole name, but a hyphen does: "starlink
  // 30" does not reach STARLINK-3012.
  for (const auto& c : cases)
    EXPECT_EQ(nameMatch(nameKey(c.wanted), c.name), c.match) << c.wanted << " / " << c.name;
}

// A default ElementRecord holds the two-line alternative, which std::get needs here; it would
// throw if another one were active.
ElementRecord withDesignator(const std::string& designator) {
  ElementRecord r;
  std::get<sgp4::TwoLineElements>(r.set).designator = designator;
  return r;
}

// Sets store the designator with a two-digit year, and 98 stands for 1998, so 2098-067A is
// refused. Without piece letters a value takes any piece of the launch (1998-067 finds 98067BQ);
// with letters the piece must be equal, so A does not find AB. Plain digits such as 25544 are no
// designator, even when the field holds the same digits.
TEST(SatelliteNames, InternationalDesignators) {
  const struct {
    const char* wanted;
    const char* designator;
    bool matches;
  } cases[] = {
      {"1998-067A", "98067A", true},  {"1998-067a", "98067A", true},
      {"98067A", "98067A", true},     {"98-067A", "98067A", true},
      {"1998-067", "98067BQ", true},  {"1998-067A", "98067AB", false},
      {"1998-068A", "98067A", false}, {"2098-067A", "98067A", false},
      {"1998-067A", "", false},       {"1998-67A", "98067A", false},
      {"25544", "25544", false},      {"1998-067ABCD", "98067A", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(designatorMatches(c.wanted, withDesignator(c.designator)), c.matches)
        << c.wanted << " / " << c.designator;
  ElementRecord own;  // a set of the program's own file has no designator
  own.set = OwnFileSet{};
  EXPECT_FALSE(designatorMatches("1998-067A", own));
}

ElementRecord named(const std::string& catalog, const std::string& name) {
  ElementRecord r;
  auto& set = std::get<sgp4::TwoLineElements>(r.set);
  set.catalog = catalog;
  set.name = name;
  return r;
}

TEST(SatelliteNames, NearestNamesForAValueThatFindsNothing) {
  const std::vector<ElementRecord> records = {
      named("1", "ISS (ZARYA)"), named("2", "NOAA 15"),    named("3", "NOAA 18"),
      named("4", "NOAA 15"),     named("5", "METEOR-M 2"), named("6", "NOAA 19"),
      named("7", "CBERS 2"),     named("8", ""),
  };
  // Eight records hold six different non-empty names, yet five come back: the list is cut at five.
  // NOAA 15, 18 and 19 each differ from "noaa 16" in one character, so file order decides among
  // them.
  const std::vector<std::string> near = nearestNames("noaa 16", records);
  ASSERT_EQ(near.size(), 5U);
  // Each name once, nearest first, ties in file order.
  EXPECT_EQ(near[0], "NOAA 15");
  EXPECT_EQ(near[1], "NOAA 18");
  EXPECT_EQ(near[2], "NOAA 19");
  EXPECT_EQ(nearestNames("x", {}).size(), 0U);
}

// Of the sets a value could answer, the whole names (and numbers and
// designators) win; word prefixes count only when there are none.
TEST(SatelliteNames, ChoosingAmongTheSets) {
  const testing::ScratchDirectory dir;
  const ElementFiles files = *readElementFiles(
      {dir.put("v.txt", testing::ISS_2008_TWO_LINE + testing::DELTA_DEB_TWO_LINE)}, {});
  ASSERT_EQ(files.records.size(), 2U);
  const auto names = [&](std::vector<std::string> wanted) {
    std::string text;
    for (const TrackedObject& o : selectObjects(files.records, wanted, std::nullopt, 0).objects)
      text += (text.empty() ? "" : "|") + o.name;
    return text;
  };
  EXPECT_EQ(names({"iss"}), "ISS (ZARYA)");
  EXPECT_EQ(names({"zarya", "delta 1"}), "ISS (ZARYA)|DELTA 1 DEB");
  EXPECT_EQ(names({"1998-067A"}), "ISS (ZARYA)");
  EXPECT_EQ(names({"1962-025"}), "DELTA 1 DEB");
  std::vector<ElementRecord> both = files.records;
  both.push_back(both[0]);
  // This reference points into the vector, so no record may be added to it from here on.
  auto& copy = std::get<sgp4::TwoLineElements>(both.back().set);
  copy.catalog = "99999";
  copy.name = "ISS";
  // "ISS" is the whole name of the copy but just a word prefix of "ISS (ZARYA)", so the first
  // record drops out, although "iss" found it above when no whole name competed.
  const Selection whole = selectObjects(both, {"ISS"}, std::nullopt, 0);
  ASSERT_EQ(whole.objects.size(), 1U);
  EXPECT_EQ(whole.objects[0].name, "ISS");
}

}  // namespace
}  // namespace korvel::passes
