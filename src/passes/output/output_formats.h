// The crossings as text: CSV, JSON (one array) and an aligned table for a
// terminal. Rows are written as they come, so long runs stream.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "passes/inputs/time_text.h"
#include "passes/objects/receiver.h"
#include "passes/objects/tracked_object.h"
#include "passes/search/object_search.h"

namespace korvel::passes {

enum class OutputFormat { Table, Csv, Json };

// One visible crossing with everything printed about it.
// Its catalog and name are made printable once, where the row is made.
struct OutputRow {
  double time = 0;  // UTC seconds from 1970
  std::string catalog;
  std::string name;
  double beam = 0;
  Look fence;
  Look observer;
  float signalDb = 0;
  long dopplerHz = 0;
  long long rxFrequencyHz = 0;
  const char* model = "";
  std::optional<long> audioHz;  // with a dial
  bool audible = false;
};

OutputRow outputRowOf(const PassCrossing& crossing, const TrackedObject& object, double frequencyHz,
                      const Receiver& receiver = {});

// What the table's title says.
struct TableTitle {
  GeodeticSite observer;
  double start = 0, end = 0;  // UTC seconds
  double minimumElevation = 0;
  std::string locator = {};  // the Maidenhead locator the site was given as; may be empty
};

// The output of one run, written in pieces.
struct OutputStream {
  OutputFormat format = OutputFormat::Csv;
  TableTitle title;
  std::size_t nameWidth = 4;     // the widest name of the objects searched
  std::size_t catalogWidth = 7;  // the widest catalogue number
  LocalZone zone;                // the system time zone over the window
  LocalZone clock;               // the tables' zone: `zone`, or UTC for --utc
  bool utc = false;              // --utc
  std::size_t width = 0;         // a table fitted to a terminal this wide; 0: whole
  std::string transmitter;       // its name; empty for the fence
  std::string observerName;      // empty when not known
  Receiver receiver;             // with a dial: the tones of the echoes
};

OutputStream outputStreamFor(OutputFormat format, const std::vector<TrackedObject>& objects,
                             const TableTitle& title);
// The text before the first row, the text of the row numbered `index`
// (from 0), the text after `rows` rows.
std::string beginText(const OutputStream& stream);
std::string rowText(const OutputStream& stream, const OutputRow& row, std::size_t index);
// The same row added to the end of `out`.
void appendRowText(std::string& out, const OutputStream& stream, const OutputRow& row,
                   std::size_t index);
std::string endText(const OutputStream& stream, std::size_t rows);

// Value texts shared by the formats.
std::string fixed(double value, int decimals);  // never "-0.00"
std::string azimuthText(double azimuth);        // 2 decimals, 0 to under 360
std::string beamText(double beam);              // "91"
std::string csvField(std::string_view text);    // quoted when it must be
std::string jsonString(std::string_view text);  // quoted and escaped, valid UTF-8
// A text filled with blanks to a width of shown characters, on the left
// when `right`.
std::string padded(std::string_view text, std::size_t width, bool right);
// "39.0000 N, 76.5000 W, 120 m"
std::string siteText(const GeodeticSite& site);
// The tone of an echo, to the hertz, with a dial.
std::optional<long> audioOf(const Receiver& receiver, double carrierHz, long dopplerHz);
// "1" or "0"; "" for a value that does not apply.
std::string flagText(const std::optional<bool>& flag);
// A whole number, or "" for a value that does not apply.
std::string optionalText(const std::optional<long>& value);
// The site of a title: "JN18du (50.1458 N, 4.0417 E, 0 m)" when given as a
// locator, else as siteText.
std::string titleSiteText(const TableTitle& title);
// "2008-09-20 18:52:07.3 EDT", for tables.
std::string tableTimeText(double unixSeconds, const LocalZone& zone);
// A table row's time in the stream's clock. In a table fitted to a
// terminal the date is in front of the column ("2008-09-20 18:52:07.3 EDT  ")
// for DateLines to take off.
std::string rowTimeText(const OutputStream& stream, double unixSeconds);
// The rows of a fitted table as they go out, in order: each row's date
// taken off its front and written once, on a line of its own, before the
// first row of each day.
class DateLines {
 public:
  std::string operator()(std::string_view block);

 private:
  std::string day_;
};

}  // namespace korvel::passes
