// The satellite engine: lifecycle, built-in contents and the final computation.
#include <cmath>

#include <gtest/gtest.h>

#include "support/workspace.h"

namespace korvel::testing {
namespace {

std::string issFile() { return ISS_RECORD; }

TEST(Engine, SlotOfRoundsHalvesToEvenAndRejectsOutside) {
  struct Case {
    Double number;
    int slot;
  };
  // Halves go to the even neighbour: 0.5 and -0.5 give 0, while 1.5 and 2.5 both give 2. The range
  // is checked after rounding, so 29.4 is slot 29 but 29.5 becomes 30 and is refused with -1.
  // 65537 and -65535 would both turn into 1 if cut to 16 bits, so the check must come before any
  // narrowing; NaN and infinity have no slot either.
  const Case cases[] = {{1, 1},      {0.5, 0},     {1.5, 2},   {2.5, 2},  {28.7, 29},    {29.4, 29},
                        {29.5, -1},  {30, -1},     {-0.4, 0},  {-0.5, 0}, {-0.6, -1},    {-1, -1},
                        {65537, -1}, {-65535, -1}, {1e30, -1}, {NAN, -1}, {INFINITY, -1}};
  for (const Case& c : cases) EXPECT_EQ(slotOf(c.number), c.slot) << c.number;
}

TEST(Engine, FirstComputeLoadsTheFileOnce) {
  Workspace w;
  Workspace::writeFile("KORVEL.ORB", issFile());
  SatelliteEngine engine;
  EngineResult r = callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  EXPECT_EQ(engine.state, EngineState::Loaded);
  EXPECT_EQ(engine.table.count, 1);
  EXPECT_EQ(r.objectName, "ISS  ");
  EXPECT_EQ(r.slot, 1);
  EXPECT_TRUE(r.computable);
  EXPECT_TRUE(std::isfinite(r.angles.elevation));
  EXPECT_GE(r.angles.azimuth, 0.0f);
  EXPECT_LT(r.angles.azimuth, 360.0f);
  EXPECT_EQ(engine.computations, 1);

  // Later calls never read the file again, even when it changed or went away.
  std::filesystem::remove("KORVEL.ORB");
  // With the file gone, another read would end in "File not found", so a result here can only come
  // from the table in memory.
  r = callEngine(w.pc, engine, EngineOperation::Compute, 1, 0.5f, "", {});
  EXPECT_EQ(r.objectName, "ISS  ");
  EXPECT_EQ(engine.computations, 2);
}

TEST(Engine, MissingFileEndsTheFirstCompute) {
  Workspace w;
  SatelliteEngine engine;
  // Building the engine touches no file; the load, and with it the error, waits for the first
  // computation.
  EXPECT_EQ(
      runTimeErrorOf([&] { callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {}); }),
      "File not found");
}

TEST(Engine, BuiltInContents) {
  Workspace w;
  Workspace::writeFile("KORVEL.ORB", issFile());
  SatelliteEngine engine;
  // The list before any load shows one row: the first slot, still unfilled.
  callEngine(w.pc, engine, EngineOperation::ListSatellites, 1, 0, "", {});
  // Listing only prepares the built-in table and leaves the file unread, although KORVEL.ORB is
  // there. The count is 1 even though slots 2 and 3 carry catalogue numbers too.
  EXPECT_EQ(engine.state, EngineState::Prepared);
  EXPECT_EQ(engine.table.count, 1);
  EXPECT_EQ(engine.table.slots[1].catalogNumber, "16609");
  EXPECT_EQ(engine.table.slots[2].catalogNumber, "20440");
  EXPECT_EQ(engine.table.slots[3].catalogNumber, "21807");
  const ElementSet& geo = engine.table.slots[29];
  EXPECT_EQ(geo.name, "GEO  ");
  EXPECT_EQ(geo.catalogNumber, "29");
  EXPECT_EQ(geo.epochYear, 2000);
  EXPECT_EQ(geo.epochDay, 1.0);
  EXPECT_EQ(geo.meanMotion, 1.0027);
  EXPECT_EQ(geo.elementSetNumber, "");
  EXPECT_EQ(geo.inclination, 0.0f);

  // Computing the built-in object still triggers the load. The file has one record and fills slot
  // 1, so slot 29 keeps GEO.
  const EngineResult r = callEngine(w.pc, engine, EngineOperation::Compute, 29, 0, "", {});
  EXPECT_EQ(engine.state, EngineState::Loaded);
  EXPECT_EQ(r.objectName, "GEO  ");
  EXPECT_EQ(r.slot, 29);
}

TEST(Engine, SlotsWithoutASet) {
  Workspace w;
  Workspace::writeFile("KORVEL.ORB", issFile());
  SatelliteEngine engine;
  callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  // Taken after the first computation, so the load is over and the differences below count just
  // the calls under test.
  const long before = engine.computations;

  // Outside the table: rejected before any computation.
  for (Double number : {30.0, -1.0, 1e9}) {
    const EngineResult r =
        callEngine(w.pc, engine, EngineOperation::Compute, number, 0, "ISS  ", {});
    EXPECT_FALSE(r.computable);
    EXPECT_EQ(r.slot, -1);
    // A refused number leaves the caller's object name as it was passed in.
    EXPECT_EQ(r.objectName, "ISS  ");
  }
  EXPECT_EQ(engine.computations, before);

  // Slot 0 and unfilled slots hold zeros: no usable result, never a NaN.
  for (Double number : {0.0, 5.0}) {
    const EngineResult r =
        callEngine(w.pc, engine, EngineOperation::Compute, number, 0, "ISS  ", {});
    EXPECT_FALSE(r.computable) << number;
    EXPECT_EQ(r.angles.azimuth, 0.0f);
    EXPECT_EQ(r.angles.elevation, 0.0f);
    EXPECT_EQ(r.angles.range, 0.0f);
  }
  // Slots 0 and 5 lie within the table, so each call counts as a computation even though it gives
  // no usable result; the three refused numbers above added nothing.
  EXPECT_EQ(engine.computations, before + 2);
}

TEST(Engine, EveryOperationEndsWithTheComputationOfItsSatellite) {
  Workspace w;
  Workspace::writeFile("KORVEL.ORB", issFile());
  Workspace::writeFile("AMATEUR.TXT", "");
  SatelliteEngine engine;
  callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  struct Case {
    EngineOperation operation;
    Double number;
    const char* name;
  };
  const Case cases[] = {{EngineOperation::ListSatellites, 29, "GEO  "},
                        {EngineOperation::ImportTwoLine, 1, "ISS  "},
                        {EngineOperation::Compute, 29, "GEO  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    const long before = engine.computations;
    // The import asks two things: the empty answer takes its default file, AMATEUR.TXT, and N
    // turns down the save, so KORVEL.ORB stays unchanged between cases.
    w.answer("", "N");
    const EngineResult r = callEngine(w.pc, engine, c.operation, c.number, 0, "", {});
    EXPECT_EQ(engine.computations, before + 1);
    EXPECT_TRUE(r.computable);
    EXPECT_EQ(r.objectName, c.name);
  }
}

TEST(Engine, FileWith29SetsReplacesTheBuiltInObject) {
  Workspace w;
  std::string bytes;
  for (int i = 0; i < 29; ++i) bytes += issFile();
  Workspace::writeFile("KORVEL.ORB", bytes);
  SatelliteEngine engine;
  callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  EXPECT_EQ(engine.table.count, 29);
  // The 29th record lands in the slot of the built-in object, so the name changes from GEO to ISS.
  // The file has to be completely full for that to happen.
  EXPECT_EQ(callEngine(w.pc, engine, EngineOperation::Compute, 29, 0, "", {}).objectName, "ISS  ");
}

TEST(Engine, ImportOfAnEmptyTableSearchesSlotOne) {
  Workspace w;
  Workspace::writeFile("KORVEL.ORB", "no element sets here\r\n");
  // The set carries 16609, the number slot 1 holds from the built-in table. Its epoch 08264.1
  // means day 264.1 of 2008. In the second line the mean motion runs into the next fields without
  // a gap: 15.80000000, then revolution 12345 and check digit 6.
  Workspace::writeFile("AMATEUR.TXT",
                       "OLD ONE\r\n"
                       "1 16609U 86017A   08264.10000000  .00001000  00000-0  10000-4 0  1005\r\n"
                       "2 16609  51.6000 100.0000 0001000  10.0000 350.0000 15.80000000123456\r\n");
  SatelliteEngine engine;
  callEngine(w.pc, engine, EngineOperation::Compute, 1, 0, "", {});
  ASSERT_EQ(engine.table.count, 0);
  w.answer("", "N");
  callEngine(w.pc, engine, EngineOperation::ImportTwoLine, 1, 0, "", {});
  // The import refreshes the values of slot 1 but does not raise the count, so the table still
  // counts as empty afterwards.
  EXPECT_EQ(engine.table.count, 0);
  EXPECT_EQ(engine.table.slots[1].epochDay, 264.1);
  EXPECT_EQ(engine.table.slots[1].meanMotion, 15.8);
  EXPECT_EQ(engine.table.slots[1].name, "");  // the import never names a slot
}

}  // namespace
}  // namespace korvel::testing
