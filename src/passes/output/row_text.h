// A row's fields added to the output text as they come, with no string of
// their own: the values of a CSV line or the members of a JSON object, and
// the aligned columns of a table line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "geo/geodesy.h"
#include "passes/output/format_frame.h"

namespace korvel::passes {

// The values of one CSV line, or one JSON object (with the separator before
// it) named by the CSV header's names; ended by finish().
class FieldWriter {
 public:
  FieldWriter(std::string& out, OutputFormat format, std::string_view csvHeader, std::size_t index);
  void text(std::string_view text);    // quoted as the format needs
  void number(std::string_view text);  // as it stands; empty is null in JSON
  void fixed(double value, int decimals);
  void integer(long long value);
  void azimuth(double degrees);  // as azimuthText
  void beam(double degrees);     // as beamText
  // A look's azimuth, elevation and range, to the hundredth, hundredth and
  // tenth.
  void look(const Look& look);
  void utc(double unixSeconds);
  void local(double unixSeconds, const LocalZone& zone);
  void finish();

 private:
  void next();
  std::string& out_;
  bool json_;
  std::string_view keys_;
  bool first_ = true;
};

// One line of a table in its columns, in order: the times, the catalogue
// number and name, the numbers; finish() cuts its trailing blanks.
class TableLineWriter {
 public:
  TableLineWriter(std::string& out, const OutputStream& stream, const TableColumns& columns);
  void rowTime(double unixSeconds);  // the stream's clock, as rowTimeText
  void time(std::string_view text);
  void names(std::string_view catalog, std::string_view name);
  void number(std::string_view text);
  void fixed(double value, int decimals);
  void integer(long long value);
  void azimuth(double degrees);
  void beam(double degrees);
  void look(const Look& look);  // as FieldWriter::look
  void finish();

 private:
  bool shownTime(std::size_t i) const;
  void fillTime(std::size_t i, std::size_t from);
  std::string& out_;
  const OutputStream& stream_;
  const TableColumns& columns_;
  std::optional<ShownColumns> shown_;  // for a table fitted to a terminal
  std::size_t start_, time_ = 0, number_ = 0;
};

// Texts added as they are shown: filled with blanks to `width` characters.
void appendPadded(std::string& out, std::string_view text, std::size_t width, bool right);
void appendCsvField(std::string& out, std::string_view text);
void appendJsonString(std::string& out, std::string_view text);
// As azimuthText and beamText.
void appendAzimuth(std::string& out, double azimuth);
void appendBeam(std::string& out, double beam);
// As rowTimeText.
void appendRowTime(std::string& out, const OutputStream& stream, double unixSeconds);

}  // namespace korvel::passes
