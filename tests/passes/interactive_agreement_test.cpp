// The program's own model in double-precision time against the interactive
// program itself: whole File runs of sets of the sample element file, each
// under a frozen clock near its epoch, report crossings that
// `passes --model korvel` also finds, within 2 s once the band is allowed
// for. The interactive run
// reports the first step inside the band of a degree above 91 (or 271),
// where `passes` reports the plane itself, so an object whose azimuth
// falls through the band is reported early by the time it takes to cross
// the band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <sstream>

#include "driver/program.h"
#include "geo/calendar.h"
#include "passes/inputs/element_sources.h"
#include "passes/objects/transmitter.h"
#include "passes/search/object_search.h"
#include "support/headless_pc.h"
#include "support/iss_record.h"
#include "textio/run_time_error.h"

namespace korvel::passes {
namespace {

constexpr double DAYS = 2;
constexpr double AGREEMENT = 2;  // seconds, after the band is allowed for
// The dialog's default zone, UTC-5, with daylight-saving time.
constexpr double UTC_OFFSET_HOURS = -4;

struct Case {
  int slot;  // in the sample KORVEL.ORB
  const char* catalog;
  LocalTime clock;
};

const Case CASES[] = {
    {1, "25544", {2008, 9, 20, 12, 0, 0, 0}},  // ISS
    {3, "06251", {2006, 6, 26, 0, 0, 0, 0}},   // DELTA 1 DEB, low orbit
    {19, "28057", {2006, 6, 27, 0, 0, 0, 0}},  // sun-synchronous
    {20, "28129", {2006, 6, 25, 0, 0, 0, 0}},  // GPS, 12 h
    {4, "08195", {2006, 6, 26, 0, 0, 0, 0}},   // Molniya
};

double utcOf(const LocalTime& t) {
  return static_cast<double>(daysFromCivil({t.year, t.month, t.day})) * SECONDS_PER_DAY +
         ((t.hour - UTC_OFFSET_HOURS) * 60 + t.minute) * 60 + t.second;
}

// Answers the prompts like a scripted keyboard and watches the search's
// time offset: the keyboard is polled once per step, after the offset has
// moved, so a screen changed since the last poll holds the row of the step
// before. After `DAYS` days it types "q". Once its answers are used up it
// quits at the menu and answers Enter elsewhere (the end of a run without
// a crossing).
class WatchingDevice final : public Device {
 public:
  std::deque<std::string> answers;
  const Single* timeOffset = nullptr;
  std::vector<Single> rowOffsets;

  void present(const Screen&) override {}
  void pumpKeys(KeyQueue& keys, const Screen& screen) override {
    if (stopped_ || !(*timeOffset > 0)) return;
    if (searching_ && screen.version != version_) rowOffsets.push_back(previous_);
    searching_ = true;
    previous_ = *timeOffset;
    version_ = screen.version;
    if (*timeOffset > DAYS) {
      typeText(keys, "q");
      stopped_ = true;
    }
  }
  void waitForKey(KeyQueue& keys, const Screen& screen) override {
    if (answers.empty()) {
      const bool menu = rowText(screen, screen.row).rfind("Select output", 0) == 0;
      if (menu && ++quits > 1) throw EndOfInput{};
      typeText(keys, menu ? "Q\r" : "\r");
      return;
    }
    typeText(keys, answers.front());
    answers.pop_front();
  }

 private:
  int quits = 0;
  bool searching_ = false, stopped_ = false;
  Single previous_ = 0;
  std::uint64_t version_ = 0;
};

struct InteractiveRow {
  double time = 0;  // UTC seconds
  double fenceAzimuth = 0;
  double observerElevation = 0;
};

// The numbers of a KORVEL.OUT record: "ISS  ","20 16:05",az,el,range,az,el,range,dB.
std::vector<double> recordNumbers(const std::string& line) {
  std::vector<double> numbers;
  std::stringstream fields(line.substr(line.find(',', line.find(',') + 1) + 1));
  for (std::string f; std::getline(fields, f, ',');) numbers.push_back(std::stod(f));
  return numbers;
}

std::vector<InteractiveRow> interactiveFileRun(const Case& c) {
  testing::HeadlessPc w("korvel-agreement");
  w.writeFile("KORVEL.ORB", testing::HeadlessPc::readFile(KORVEL_SOURCE_DATA "/KORVEL.ORB"));
  w.pc.clock.fixed = c.clock;
  Program program;
  WatchingDevice device;
  device.timeOffset = &program.timeOffset;
  // Default site 39 N 76.5 W and UTC offset -5, daylight saving "Y", no
  // import; a File run of the satellite; then quit.
  for (const char* a : {"\r", "\r", "\r", "Y\r", "\r", "F\r"}) device.answers.push_back(a);
  device.answers.push_back(std::to_string(c.slot) + "\r");
  w.pc.device = &device;
  EXPECT_NO_THROW(runProgram(w.pc, program));

  std::stringstream report(testing::HeadlessPc::readFile("KORVEL.OUT"));
  std::string line;
  std::getline(report, line);  // the header record
  std::vector<InteractiveRow> rows;
  for (std::size_t i = 0; std::getline(report, line); ++i) {
    const std::vector<double> n = recordNumbers(line);
    EXPECT_LT(i, device.rowOffsets.size());
    if (i >= device.rowOffsets.size()) break;
    rows.push_back(
        {utcOf(c.clock) + static_cast<double>(device.rowOffsets[i]) * 86400, n[0], n[4]});
  }
  EXPECT_EQ(rows.size(), device.rowOffsets.size());
  return rows;
}

TEST(InteractiveAgreement, KorvelModelFindsEveryCrossingOfTheFileRuns) {
  const Result<ElementFiles> read = readElementFiles({KORVEL_SOURCE_DATA "/KORVEL.ORB"}, {});
  ASSERT_TRUE(read.ok()) << read.message();
  const ElementFiles& files = *read;
  const SearchSetup setup = makeSearchSetup(fenceTransmitter(), {39, -76.5, 0}, 0);
  std::vector<double> raw, allowed;
  std::size_t reported = 0, found = 0;

  for (const Case& c : CASES) {
    SCOPED_TRACE(c.catalog);
    const std::vector<InteractiveRow> interactive = interactiveFileRun(c);
    ASSERT_FALSE(interactive.empty());
    const ElementRecord& record = files.records[static_cast<std::size_t>(c.slot - 1)];
    ASSERT_EQ(record.catalog(), c.catalog);
    ASSERT_NE(record.ownFile(), nullptr);
    const MadeObject made =
        objectOfElementSet(record.ownFile()->elements, record.catalog(), record.name());
    ASSERT_TRUE(made.object);
    const double start = utcOf(c.clock);
    const ObjectSearch mine =
        searchObject(*made.object, 0, setup, start - 60, start + (DAYS + 0.01) * 86400);
    const StateFunction stateAt = [&](double t) { return objectStateAt(*made.object, t); };
    reported += interactive.size();
    found += mine.crossings.size();

    for (const InteractiveRow& row : interactive) {
      const double beam = row.fenceAzimuth < 180 ? 91 : 271;
      // The nearest of the same beam: a slow object takes minutes to cross
      // the band.
      const PassCrossing* match = nullptr;
      for (const PassCrossing& p : mine.crossings)
        if (p.beam == beam && std::fabs(p.time - row.time) < 1800 &&
            (!match || std::fabs(p.time - row.time) < std::fabs(match->time - row.time)))
          match = &p;
      if (!match) {
        // At the observer's horizon a hair decides.
        EXPECT_LT(row.observerElevation, 0.5) << "no crossing near " << row.time;
        continue;
      }
      // The time the object takes from the plane to the azimuth the
      // interactive run reported, by the rate of its azimuth there.
      const Look before = lookFrom(setup.transmitterFrame, stateAt(match->time - 0.5).state);
      const Look after = lookFrom(setup.transmitterFrame, stateAt(match->time + 0.5).state);
      const double rate = after.azimuth - before.azimuth;  // degrees per second
      const double toReported = (row.fenceAzimuth - beam) / rate;
      raw.push_back(row.time - match->time);
      allowed.push_back(row.time - (match->time + toReported));
      EXPECT_LT(std::fabs(allowed.back()), AGREEMENT)
          << "interactive " << row.time << " az " << row.fenceAzimuth << ", passes " << match->time
          << ", azimuth rate " << rate << " deg/s";
    }
  }
  ASSERT_FALSE(raw.empty());
  // The figures of the comparison, for the record.
  auto summary = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char text[128];
    std::snprintf(text, sizeof text, "min %+.2f  median %+.2f  max %+.2f s", v.front(),
                  v[v.size() / 2], v.back());
    return std::string(text);
  };
  std::printf("interactive File runs: %zu crossings, passes --model korvel: %zu\n", reported,
              found);
  std::printf("interactive minus passes:           %s\n", summary(raw).c_str());
  std::printf("the same with the band allowed for: %s\n", summary(allowed).c_str());
}

}  // namespace
}  // namespace korvel::passes
