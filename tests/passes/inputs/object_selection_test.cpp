// From the sets read to the objects searched: what --sat names, one set per
// object nearest the window, and the model each runs on.
#include "passes/inputs/object_selection.h"

#include <gtest/gtest.h>

#include "support/element_files.h"
#include "support/iss_record.h"

namespace korvel::passes {
namespace {

using testing::ScratchDirectory;

ElementRecord named(const std::string& catalog, const std::string& name, double epoch = 0) {
  ElementRecord r;
  auto& set = std::get<sgp4::TwoLineElements>(r.set);
  set.catalog = catalog;
  set.name = name;
  r.epoch = epoch;
  return r;
}

TEST(ObjectSelection, WhatASatValueNames) {
  const struct {
    const char* wanted;
    ElementRecord record;
    bool matches;
  } cases[] = {
      {"25544", named("25544", "ISS (ZARYA)"), true},
      {"5", named("00005", "VANGUARD 1"), true},
      {"00005", named("5", ""), true},
      {"iss (zarya)", named("25544", "ISS (ZARYA)"), true},
      {"  ISS (ZARYA) ", named("25544", "ISS (ZARYA)"), true},
      {"ISS", named("25544", "ISS (ZARYA)"), false},  // a word of the name: see below
      {"ISS", named("25544", "ISS"), true},
      {"2554", named("25544", "ISS (ZARYA)"), false},
      {"a0001", named("A0001", ""), true},
      {"0", named("", ""), false},
      {"", named("25544", ""), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(satelliteMatches(c.wanted, c.record), c.matches)
        << c.wanted << " / " << c.record.name();
}

TEST(ObjectSelection, OneSetPerObjectNearestTheWindow) {
  const ScratchDirectory dir;
  const ElementFiles files =
      *readElementFiles({dir.put("v.txt", testing::ISS_2018_TWO_LINE + testing::DELTA_DEB_TWO_LINE +
                                              testing::ISS_2008_TWO_LINE)},
                        {});
  ASSERT_EQ(files.records.size(), 3U);
  const double in2008 = 1221912000.0, in2019 = 1546300800.0;
  const Selection near2008 = selectObjects(files.records, {}, std::nullopt, in2008);
  ASSERT_EQ(near2008.objects.size(), 2U);
  // In the order the files first give the objects.
  EXPECT_EQ(near2008.objects[0].catalog, "25544");
  EXPECT_EQ(near2008.objects[1].catalog, "06251");
  EXPECT_EQ(near2008.objects[0].elements.epochYear, 2008);
  const Selection near2019 = selectObjects(files.records, {}, std::nullopt, in2019);
  EXPECT_EQ(near2019.objects[0].elements.epochYear, 2018);

  const Selection one = selectObjects(files.records, {"6251", "ISS (ZARYA)"}, std::nullopt, in2008);
  ASSERT_EQ(one.objects.size(), 2U);
  EXPECT_EQ(one.objects[1].name, "DELTA 1 DEB");
  // A value that names nothing stops the run, naming the nearest names.
  const Selection none = selectObjects(files.records, {"6251", "NOAA 15"}, std::nullopt, in2008);
  EXPECT_TRUE(none.objects.empty());
  ASSERT_EQ(none.unmatched.size(), 1U);
  EXPECT_EQ(none.unmatched[0],
            "no element set matches --sat 'NOAA 15'; the nearest names: "
            "DELTA 1 DEB, ISS (ZARYA)");
}

// Which set stands for each object, told by the notes of the sets that
// cannot run (these have no orbit): one note per object, in the order the
// objects first come.
TEST(ObjectSelection, OneSetPerCatalogueNumberInAnyForm) {
  const std::vector<ElementRecord> records = {
      named("00005", "A", 10),
      named("25544", "B", 0),
      named("5", "C", 20),
      named("  5 ", "D", 31),  // as far from the moment as C: the later wins
      named("B5544", "E", 0),
      named("", "F", 0),
      named("115544", "G", 1),
      named("b5544", "H", 5),
      named("", "I", 0),
      named("x1", "J", 0),
      named(" X1", "K", 2),
      named("99999999999", "L", 0),
      named("99999999999", "M", 1),
  };
  const Selection chosen = selectObjects(records, {}, std::nullopt, 25.5, 4);
  EXPECT_TRUE(chosen.objects.empty());
  std::vector<std::string> who;
  for (const std::string& n : chosen.notes) who.push_back(n.substr(0, n.find(" cannot")));
  EXPECT_EQ(who, (std::vector<std::string>{"  5  D", "25544 B", "b5544 H", " F", " I", " X1 K",
                                           "99999999999 M"}));
}

TEST(ObjectSelection, ModelsOfTheSets) {
  const ScratchDirectory dir;
  const ElementFiles twoLine =
      *readElementFiles({dir.put("v.txt", testing::ISS_2008_TWO_LINE)}, {});
  const ElementFiles own = *readElementFiles({dir.put("KORVEL.ORB", testing::ISS_RECORD)}, {});
  const double t = 1221912000.0;

  EXPECT_EQ(selectObjects(twoLine.records, {}, std::nullopt, t).objects[0].model, ModelKind::Sgp4);
  EXPECT_EQ(selectObjects(twoLine.records, {}, ModelKind::Korvel, t).objects[0].model,
            ModelKind::Korvel);
  EXPECT_EQ(selectObjects(own.records, {}, std::nullopt, t).objects[0].model, ModelKind::Korvel);
  // The program's own sets carry no drag term: asked for SGP4 they still
  // run on their own model, and a note says so.
  const Selection asked = selectObjects(own.records, {}, ModelKind::Sgp4, t);
  EXPECT_EQ(asked.objects[0].model, ModelKind::Korvel);
  ASSERT_EQ(asked.notes.size(), 1U);
  EXPECT_EQ(asked.notes[0], "1 set of KORVEL.ORB carries no drag term and runs on --model korvel");
}

}  // namespace
}  // namespace korvel::passes
