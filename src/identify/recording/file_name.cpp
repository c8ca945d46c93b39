/*
 * Derives recording facts from a file name alone, without opening the file. The extension gives
 * the sample format; the stem is cut at underscores and each token is tried against a chain of
 * patterns, where the first match takes it. A start time spans two tokens, and bare numbers count
 * only once a start has been found, so the order of the tokens matters. Values with a unit take
 * precedence over bare numbers, which are applied after the loop.
 */
#include "identify/recording/file_name.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <vector>

#include "geo/calendar.h"

namespace korvel::identify {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast is needed because a plain char can be negative, which tolower does not accept.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An empty string is not a number here, so an empty token, as from a doubled underscore, matches
// no numeric pattern.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The text must already have passed allDigits; the callers pass at most four digits, which fit an
// int.
int number(std::string_view s) {
  int n = 0;
  for (const char c : s) n = n * 10 + (c - '0');
  return n;
}

// A decimal number followed by a unit among `units` (lower case, with their
// factors): "143049kHz", "2.4Msps".
std::optional<double> withUnit(std::string_view token,
                               std::initializer_list<std::pair<std::string_view, double>> units) {
  const std::string t = lower(token);
  for (const auto& [unit, factor] : units) {
    // The token must be longer than the unit, so digits below has a first character to look at.
    if (t.size() <= unit.size() || t.compare(t.size() - unit.size(), unit.size(), unit) != 0)
      continue;
    const std::string digits = t.substr(0, t.size() - unit.size());
    std::size_t dots = 0;
    bool ok = std::isdigit(static_cast<unsigned char>(digits.front())) != 0;
    for (const char c : digits) {
      if (c == '.')
        ++dots;
      else if (!std::isdigit(static_cast<unsigned char>(c)))
        ok = false;
    }
    // "143049kHz" leaves "143049" and gives 143049 * 1e3 = 143049000. Against "hz" the same token
    // would leave "143049k", which fails the digit test, so the order of the units does not change
    // the result.
    if (ok && dots <= 1) return std::stod(digits) * factor;
  }
  return std::nullopt;
}

bool validDate(int y, int mo, int d) { return y >= 1970 && passes::validDate({y, mo, d}); }
// Second 60 is let through for a leap second; utcOf then gives the same value as for second 0 of
// the next minute.
bool validTime(int h, int mi, int s) { return h < 24 && mi < 60 && s < 61; }

double utcOf(int y, int mo, int d, int h, int mi, int s) {
  return static_cast<double>(passes::daysFromCivil({y, mo, d})) * 86400.0 + h * 3600.0 + mi * 60.0 +
         s;
}

// "20-15-00" or "26-09-2026": three numbers between dashes.
std::optional<std::vector<int>> dashed(std::string_view token, std::size_t lastWidth) {
  std::vector<int> parts;
  std::size_t from = 0;
  while (parts.size() < 3) {
    const std::size_t dash = token.find('-', from);
    const std::string_view p =
        token.substr(from, dash == std::string_view::npos ? dash : dash - from);
    // The width of the third part tells a clock from a date: "20-15-00" passes with width 2 and
    // gives 20, 15, 0, but is refused with width 4.
    if (!allDigits(p) || p.size() != (parts.size() == 2 ? lastWidth : 2)) return std::nullopt;
    parts.push_back(number(p));
    if (dash == std::string_view::npos) break;
    from = dash + 1;
  }
  if (parts.size() != 3 || from > token.size()) return std::nullopt;
  return parts;
}

// Expects the extension in lower case and with its dot.
std::optional<SampleFormat> formatOfExtension(const std::string& ext) {
  if (ext == ".wav") return SampleFormat::Wav;
  if (ext == ".cu8") return SampleFormat::Cu8;
  if (ext == ".cs8") return SampleFormat::Cs8;
  if (ext == ".cs16") return SampleFormat::Cs16;
  if (ext == ".cf32" || ext == ".raw" || ext == ".cfile" || ext == ".c64" || ext == ".fc32")
    return SampleFormat::Cf32;
  return std::nullopt;
}

}  // namespace

const char* formatName(SampleFormat format) {
  switch (format) {
    case SampleFormat::Wav:
      return "WAV";
    case SampleFormat::Cu8:
      return "cu8";
    case SampleFormat::Cs8:
      return "cs8";
    case SampleFormat::Cs16:
      return "cs16";
    case SampleFormat::Cf32:
      return "cf32";
  }
  return "?";
}

double localToUtc(int year, int month, int day, int hour, int minute, double second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = 0;
  // A negative value makes mktime work out from the zone's rules whether summer time applies on
  // that date.
  tm.tm_isdst = -1;
  // The seconds are added afterwards because tm holds whole seconds and a fraction would be lost.
  return static_cast<double>(std::mktime(&tm)) + second;
}

NameFacts readFileName(std::string_view path) {
  NameFacts facts;
  const std::filesystem::path p{std::string(path)};
  facts.format = formatOfExtension(lower(p.extension().string()));
  const std::string stem = p.stem().string();
  std::vector<std::string> tokens;
  std::size_t from = 0;
  while (from <= stem.size()) {
    const std::size_t cut = stem.find('_', from);
    tokens.push_back(stem.substr(from, cut == std::string::npos ? cut : cut - from));
    if (cut == std::string::npos) break;
    from = cut + 1;
  }
  std::vector<double> plainNumbers;  // after the time: gqrx's centre, then rate
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    const std::string l = lower(t);
    const std::string next = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
    if (l == "af" || l == "audio") {
      facts.iq = false;
    } else if (l == "iq" || l == "rf" || l == "fc" || l == "baseband") {
      facts.iq = true;
    } else if (allDigits(t) && t.size() == 8 && !facts.start && next.size() >= 6 &&
               allDigits(next.substr(0, 6)) &&
               (next.size() == 6 || (next.size() == 7 && (next[6] == 'Z' || next[6] == 'z')))) {
      // Once a start is known this branch is closed, so a later number of eight digits, such as
      // 28100000, can still be read as a frequency.
      const int y = number(t.substr(0, 4)), mo = number(t.substr(4, 2)), d = number(t.substr(6, 2));
      const int h = number(next.substr(0, 2)), mi = number(next.substr(2, 2)),
                s = number(next.substr(4, 2));
      if (validDate(y, mo, d) && validTime(h, mi, s)) {
        // Six digits carry no zone; a seventh character, Z, marks UTC.
        facts.startIsLocal = next.size() == 6;
        facts.start =
            facts.startIsLocal ? localToUtc(y, mo, d, h, mi, s) : utcOf(y, mo, d, h, mi, s);
        // Skips the time token, which would otherwise be read as the first bare number and become
        // the frequency.
        ++i;
      }
    } else if (const auto clock = dashed(t, 2); clock && !facts.start) {
      if (const auto date = dashed(next, 4)) {
        const auto& c = *clock;
        const auto& d = *date;
        // The clock comes first in this pattern and the date is day, month, year, hence the
        // reversed indexes.
        if (validDate(d[2], d[1], d[0]) && validTime(c[0], c[1], c[2])) {
          facts.start = localToUtc(d[2], d[1], d[0], c[0], c[1], c[2]);
          facts.startIsLocal = true;
          ++i;
        }
      }
    } else if (const auto hz = withUnit(t, {{"mhz", 1e6}, {"khz", 1e3}, {"hz", 1}})) {
      facts.frequencyHz = *hz;
    } else if (const auto rate = withUnit(t, {{"msps", 1e6}, {"ksps", 1e3}, {"sps", 1}})) {
      facts.sampleRate = *rate;
    } else if (allDigits(t) && facts.start && t.size() <= 12) {
      // Twelve digits at most keep stoll within its range.
      plainNumbers.push_back(static_cast<double>(std::stoll(t)));
    }
  }
  if (!plainNumbers.empty() && !facts.frequencyHz) facts.frequencyHz = plainNumbers[0];
  // The second bare number is the rate even when the frequency came from a token with a unit.
  if (plainNumbers.size() >= 2 && !facts.sampleRate) facts.sampleRate = plainNumbers[1];
  return facts;
}

}  // namespace korvel::identify
