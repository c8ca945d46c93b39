/*
 * Appends the fields of a row straight to the caller's text. FieldWriter writes CSV values or JSON
 * members, and TableLineWriter writes aligned columns and leaves out those that do not fit a
 * terminal. Both know a field only by its turn: each call takes the next name or column, so the
 * calls must follow the order of the header or the column list. finish() closes the line or object
 * and comes last.
 */
#include "passes/output/row_text.h"

#include <algorithm>
#include <cmath>

#include "text/decimal_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

namespace {

constexpr std::string_view GAP = "  ";
// Must agree with the size that DateLines cuts off in output_formats.cpp.
constexpr std::size_t DATE_SIZE = 11;         // "2008-09-20 "
constexpr std::size_t SHORT_TIME_SIZE = 16;   // "18:52:07.3 +0530"
constexpr std::size_t SHORT_TIME_WIDTH = 16;  // a fitted table's first time column

bool plainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
}

}  // namespace

void appendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
  // Width is counted in shown characters, not bytes. A text wider than its column is written whole
  // and pushes the rest of the line to the right.
  const std::size_t shown = displayWidth(text);
  const std::size_t fill = shown < width ? width - shown : 0;
  if (!right) out += text;
  out.append(fill, ' ');
  if (right) out += text;
}

void appendCsvField(std::string& out, std::string_view text) {
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
  });
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // A quote inside a quoted field is doubled, so 5" dish is written as "5"" dish".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void appendJsonString(std::string& out, std::string_view text) {
  // Plain ASCII without quotes or backslashes needs no escaping and is copied directly; the rest
  // goes through escapedString.
  if (plainAscii(text) && text.find_first_of("\"\\") == std::string_view::npos) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += escapedString(text, JSON_ESCAPES);
}

void appendAzimuth(std::string& out, double azimuth) {
  const std::size_t from = out.size();
  appendFixed(out, azimuth, 2);
  // Rounding can reach the full circle: 359.998 becomes "360.00" and is rewritten as "0.00". Only
  // the text added here is compared, not what `out` held before.
  if (std::string_view(out).substr(from) == "360.00") out.replace(from, 6, "0.00");
}

void appendBeam(std::string& out, double beam) {
  // A whole number of degrees is written without decimals, 91 as "91"; 91.5 keeps two, as "91.50".
  if (beam == std::floor(beam)) {
    appendInteger(out, static_cast<long>(beam));
  } else {
    appendFixed(out, beam, 2);
  }
}

void appendRowTime(std::string& out, const OutputStream& s, double t) {
  const std::size_t from = out.size();
  const std::string_view zone = appendLocalTableTime(out, t, s.clock);
  out += ' ';
  if (plainAscii(zone)) {
    out += zone;
  } else {
    out += printable(zone);
  }
  if (s.width == 0) return;
  // The date stays in front for DateLines to take off: the column is the
  // time of day and the zone.
  const std::size_t shown = displayWidth(std::string_view(out).substr(from + DATE_SIZE));
  // "18:52:07.3 EDT" has 14 characters and gets two blanks. This is done here because fillTime
  // counts the date as well and would find the column already full.
  if (shown < SHORT_TIME_SIZE) out.append(SHORT_TIME_SIZE - shown, ' ');
}

FieldWriter::FieldWriter(std::string& out, OutputFormat format, std::string_view csvHeader,
                         std::size_t index)
    : out_(out),
      json_(format == OutputFormat::Json),
      keys_(csvHeader.substr(0, csvHeader.size() - 1)) {
  // The separator goes before an object, so the last one has no comma after it. Index 0 must be
  // given to the first row and to no other.
  if (json_) out_ += index == 0 ? "\n{" : ",\n{";
}

void FieldWriter::next() {
  if (!json_) {
    if (!first_) out_ += ',';
    first_ = false;
    return;
  }
  // From "utc,local" the name utc is written and "local" is left for the next call. With no comma
  // left, the rest is the last name.
  const std::size_t comma = keys_.find(',');
  out_ += first_ ? "\"" : ",\"";
  out_ += keys_.substr(0, comma);
  out_ += "\":";
  keys_.remove_prefix(comma == std::string_view::npos ? keys_.size() : comma + 1);
  first_ = false;
}

void FieldWriter::text(std::string_view text) {
  next();
  if (json_) {
    appendJsonString(out_, text);
  } else {
    appendCsvField(out_, text);
  }
}

void FieldWriter::number(std::string_view text) {
  next();
  // JSON has no empty value, so null stands in its place; in CSV the field stays empty between its
  // commas.
  out_ += text.empty() && json_ ? "null" : text;
}

void FieldWriter::fixed(double value, int decimals) {
  next();
  appendFixed(out_, value, decimals);
}

void FieldWriter::integer(long long value) {
  next();
  appendInteger(out_, value);
}

void FieldWriter::azimuth(double degrees) {
  next();
  appendAzimuth(out_, degrees);
}

void FieldWriter::beam(double degrees) {
  next();
  appendBeam(out_, degrees);
}

void FieldWriter::look(const Look& look) {
  // Each of the three calls takes a name of its own, so a look needs three names in a row in the
  // header.
  azimuth(look.azimuth);
  fixed(look.elevation, 2);
  fixed(look.range, 1);
}

// Times hold no character that needs quoting or escaping.
void FieldWriter::utc(double t) {
  next();
  if (json_) out_ += '"';
  appendUtcText(out_, t);
  if (json_) out_ += '"';
}

void FieldWriter::local(double t, const LocalZone& zone) {
  next();
  if (json_) out_ += '"';
  appendLocalText(out_, t, zone);
  if (json_) out_ += '"';
}

void FieldWriter::finish() { out_ += json_ ? "}" : "\n"; }

TableLineWriter::TableLineWriter(std::string& out, const OutputStream& s,
                                 const TableColumns& columns)
    : out_(out), stream_(s), columns_(columns), start_(out.size()) {
  // `shown_` stays empty for a whole table, and the other methods read that as every column being
  // shown.
  if (s.width > 0) shown_ = shownColumns(s, columns);
}

bool TableLineWriter::shownTime(std::size_t i) const { return !shown_ || shown_->times[i]; }

void TableLineWriter::rowTime(double t) {
  // The turn is counted even when the column is left out, so that later times still meet their own
  // widths.
  const std::size_t i = time_++;
  if (!shownTime(i)) return;
  if (i > 0) out_ += GAP;
  const std::size_t from = out_.size();
  appendRowTime(out_, stream_, t);
  fillTime(i, from);
}

void TableLineWriter::time(std::string_view text) {
  const std::size_t i = time_++;
  if (!shownTime(i)) return;
  if (i > 0) out_ += GAP;
  const std::size_t from = out_.size();
  out_ += text;
  fillTime(i, from);
}

// Blanks after the time column `i` written from `from` to its width.
void TableLineWriter::fillTime(std::size_t i, std::size_t from) {
  // In a fitted table the first time column has lost its date and is 16 wide instead of the listed
  // width. A time from rowTime still has its date in front there, at least 27 characters, and gets
  // no blanks.
  const std::size_t width = i == 0 && stream_.width > 0 ? SHORT_TIME_WIDTH : columns_.timeWidths[i];
  const std::size_t shown = displayWidth(std::string_view(out_).substr(from));
  if (shown < width) out_.append(width - shown, ' ');
}

void TableLineWriter::names(std::string_view catalog, std::string_view name) {
  if (!shown_ || shown_->catalog) {
    out_ += GAP;
    appendPadded(out_, catalog, stream_.catalogWidth, true);
  }
  out_ += GAP;
  appendPadded(out_, name, stream_.nameWidth, false);
}

void TableLineWriter::number(std::string_view text) {
  // Counted before the test, so a hidden column uses up its value and the next value lands in its
  // own column.
  const std::size_t i = number_++;
  if (shown_ && !shown_->numbers[i]) return;
  out_ += GAP;
  appendPadded(out_, text, columns_.numbers[i].width, true);
}

// A number's text is short enough to need no memory of its own.
void TableLineWriter::fixed(double value, int decimals) {
  std::string text;
  appendFixed(text, value, decimals);
  number(text);
}

void TableLineWriter::integer(long long value) {
  std::string text;
  appendInteger(text, value);
  number(text);
}

void TableLineWriter::azimuth(double degrees) {
  std::string text;
  appendAzimuth(text, degrees);
  number(text);
}

void TableLineWriter::beam(double degrees) {
  std::string text;
  appendBeam(text, degrees);
  number(text);
}

void TableLineWriter::look(const Look& look) {
  azimuth(look.azimuth);
  fixed(look.elevation, 2);
  fixed(look.range, 1);
}

// The cut stops at `start_`, where this line began, so text already in `out` keeps its blanks.
void TableLineWriter::finish() {
  while (out_.size() > start_ && out_.back() == ' ') out_.pop_back();
  out_ += '\n';
}

}  // namespace korvel::passes
