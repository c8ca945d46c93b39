// The three output formats: the CSV header and a row character for
// character, the same values in JSON, the table's columns aligned, and the
// value texts at their edges.
#include "passes/output/output_formats.h"

#include <gtest/gtest.h>

#include "support/time_zone.h"

namespace korvel::passes {
namespace {

using testing::TimeZone;
using testing::US_EASTERN;

// Renders one made-up crossing as CSV, JSON and table text and compares the results with literal
// strings. In each format the output is the begin text, then the row texts with their index from
// 0, then the end text with the row count. The local times follow the process's time zone, so the
// tests that print them set a zone first and keep it until they end.
const char* const CSV_HEADER =
    "utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,obs_range_km,"
    "signal_db,doppler_hz,rx_freq_hz,model\n";

// The values carry more digits than are printed, so the rounding shows: 12.346 becomes 12.35,
// 987.66 becomes 987.7, and 07.26 s becomes 07.3.
OutputRow issRow() {
  OutputRow r;
  r.time = 1221951127.26;  // 2008-09-20T22:52:07.26Z
  r.catalog = "25544";
  r.name = "ISS (ZARYA)";
  r.beam = 91;
  r.fence = {91.0000004, 12.346, 1234.56, 0};
  r.observer = {123.456, 45.678, 987.66, 0};
  r.signalDb = -35.7f;
  r.dopplerHz = -1234;
  r.rxFrequencyHz = 216980000 - 1234;
  r.model = "sgp4";
  return r;
}

OutputStream streamOf(OutputFormat format) {
  OutputStream s;
  s.format = format;
  // Wide enough for "ISS (ZARYA)", which is exactly 11 characters.
  s.nameWidth = 11;
  s.catalogWidth = 7;
  s.title = {{39, -76.5, 0}, 1221912000.0, 1222084800.0, 0};
  return s;
}

TEST(OutputFormats, CsvHeaderAndRow) {
  const TimeZone zone(US_EASTERN);
  const OutputStream s = streamOf(OutputFormat::Csv);
  EXPECT_EQ(beginText(s), CSV_HEADER);
  EXPECT_EQ(rowText(s, issRow(), 0),
            "2008-09-20T22:52:07.3Z,2008-09-20T18:52:07.3-04:00,25544,ISS (ZARYA),91,91.00,12.35,"
            "1234.6,123.46,45.68,987.7,-35.7,-1234,216978766,sgp4\n");
  EXPECT_EQ(endText(s, 1), "");
}

TEST(OutputFormats, JsonIsOneArrayOfTheSameValues) {
  const TimeZone zone(US_EASTERN);
  const OutputStream s = streamOf(OutputFormat::Json);
  std::string text = beginText(s);
  text += rowText(s, issRow(), 0);
  OutputRow second = issRow();
  second.name = "A \"quoted\" name";
  text += rowText(s, second, 1);
  text += endText(s, 2);
  const std::string object =
      R"x({"utc":"2008-09-20T22:52:07.3Z","local":"2008-09-20T18:52:07.3-04:00",)x"
      R"x("catalog":"25544","name":"ISS (ZARYA)","beam":91,"fence_az":91.00,"fence_el":12.35,)x"
      R"x("fence_range_km":1234.6,"obs_az":123.46,"obs_el":45.68,"obs_range_km":987.7,)x"
      R"x("signal_db":-35.7,"doppler_hz":-1234,"rx_freq_hz":216978766,"model":"sgp4"})x";
  std::string quoted = object;
  quoted.replace(quoted.find("ISS (ZARYA)"), 11, R"(A \"quoted\" name)");
  EXPECT_EQ(text, "[\n" + object + ",\n" + quoted + "\n]\n");

  // An empty array has no line break inside, so the break after "[" in the full text above has to
  // come from the first row, not from the begin text.
  EXPECT_EQ(beginText(s) + endText(s, 0), "[]\n");
}

TEST(OutputFormats, TableColumnsLineUp) {
  const TimeZone zone(US_EASTERN);
  const OutputStream s = streamOf(OutputFormat::Table);
  const std::string header = beginText(s);
  EXPECT_NE(header.find("39.0000 N, 76.5000 W, 0 m"), std::string::npos) << header;
  EXPECT_NE(header.find("2008-09-20 08:00:00.0 EDT"), std::string::npos) << header;
  // Text lengths differ from the first row's: a shorter name, a longer range and a Doppler without
  // a minus sign. Only padding can make the two rows equally long.
  OutputRow far = issRow();
  far.name = "SHORT";
  far.observer.range = 38000.25;
  far.dopplerHz = 4321;
  far.rxFrequencyHz = 216984321;
  const std::string a = rowText(s, issRow(), 0);
  const std::string b = rowText(s, far, 1);
  EXPECT_EQ(a.substr(0, 27), "2008-09-20 18:52:07.3 EDT  ");
  EXPECT_EQ(a.size(), b.size());
  // Every column ends at the same place in both rows.
  for (std::size_t i = 1; i < a.size(); ++i) {
    const bool endA = a[i] == ' ' && a[i - 1] != ' ';
    const bool endB = b[i] == ' ' && b[i - 1] != ' ';
    // The front of the row is left out because names end at different places, and "ISS (ZARYA)"
    // has a space of its own.
    if (i > 50) {
      EXPECT_EQ(endA, endB) << i << "\n" << a << b;
    }
  }
  // The table gives the frequency in MHz, where CSV and JSON give 216978766 Hz.
  EXPECT_NE(a.find("216.978766"), std::string::npos) << a;
  EXPECT_EQ(endText(s, 2), "");
  EXPECT_EQ(endText(s, 0), "No visible crossings.\n");
}

TEST(OutputFormats, ValueTextsAtTheirEdges) {
  // A value that rounds to zero loses its minus sign. 1234.55 gives 1234.5 because the nearest
  // double lies just below it.
  const struct {
    double value;
    int decimals;
    const char* text;
  } fixedCases[] = {{-0.004, 2, "0.00"}, {-0.005001, 2, "-0.01"}, {0, 1, "0.0"},
                    {-0.04, 1, "0.0"},   {1234.55, 1, "1234.5"},  {-7.25, 2, "-7.25"}};
  for (const auto& c : fixedCases) EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value;
  // Rounding gives 360.00, which must wrap to 0.00.
  EXPECT_EQ(azimuthText(359.996), "0.00");
  EXPECT_EQ(azimuthText(359.994), "359.99");
  EXPECT_EQ(azimuthText(0.004), "0.00");
  EXPECT_EQ(beamText(91), "91");
  EXPECT_EQ(beamText(271), "271");

  EXPECT_EQ(csvField("ISS (ZARYA)"), "ISS (ZARYA)");
  EXPECT_EQ(csvField("A, B"), "\"A, B\"");
  EXPECT_EQ(csvField("5\" GUN"), "\"5\"\" GUN\"");

  EXPECT_EQ(jsonString("a\\b"), R"("a\\b")");
  EXPECT_EQ(jsonString("tab\there"), R"("tab\u0009here")");
  EXPECT_EQ(jsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
  // A lone E9 byte is not valid UTF-8, so it becomes the replacement character, while the valid
  // pair above passes unchanged.
  EXPECT_EQ(jsonString("caf\xe9"), R"("caf\ufffd")");
}

}  // namespace
}  // namespace korvel::passes
