// What the readers of the station file's tables share: the problem found,
// and a reader that checks a table's keys and reads its values.
#pragma once

#include <toml++/toml.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "passes/inputs/station_file.h"
#include "text/printable_text.h"

namespace korvel::passes {

// A problem found in the file: the line it is on and what is wrong.
struct Problem {
  std::size_t line = 0;
  std::string text;
};

inline std::size_t lineOf(const toml::source_region& where) {
  return static_cast<std::size_t>(where.begin.line);
}

// Checks the keys of one table against those it may hold and reads its
// values; the first problem stops the reading.
struct TableReader {
  const toml::table& table;
  std::string where;  // "[observer]", "[[transmitter]]" or "the top level"
  std::optional<Problem>& problem;

  bool fail(std::size_t line, std::string text) {
    if (!problem) problem = Problem{line, std::move(text)};
    return false;
  }

  bool onlyKeys(std::initializer_list<std::string_view> allowed) {
    for (auto&& [key, value] : table) {
      bool known = false;
      for (std::string_view a : allowed) known = known || key.str() == a;
      if (!known)
        return fail(lineOf(key.source()), "unknown key " + inQuotes(key.str()) + " in " + where);
    }
    return true;
  }

  const toml::node* node(std::string_view key) const { return table.get(key); }

  std::optional<double> number(std::string_view key, double low, double high, bool required) {
    const toml::node* n = node(key);
    if (!n) {
      if (required) fail(lineOf(table.source()), where + " has no " + inQuotes(key));
      return std::nullopt;
    }
    const std::optional<double> v = n->value<double>();
    if (!n->is_number() || !v || !std::isfinite(*v) || *v < low || *v > high) {
      char range[96];
      std::snprintf(range, sizeof range, " is not a number from %g to %g", low, high);
      fail(lineOf(n->source()), inQuotes(key) + " in " + where + range);
      return std::nullopt;
    }
    return v;
  }

  std::optional<std::string> text(std::string_view key, bool required) {
    const toml::node* n = node(key);
    if (!n) {
      if (required) fail(lineOf(table.source()), where + " has no " + inQuotes(key));
      return std::nullopt;
    }
    if (!n->is_string()) {
      fail(lineOf(n->source()), inQuotes(key) + " in " + where + " is not a text in quotes");
      return std::nullopt;
    }
    return *n->value<std::string>();
  }
};

// The [receiver] table and the [[beam_steps]] tables (after the
// transmitters they change are known).
bool readReceiver(const toml::table& table, StationSettings& settings,
                  std::optional<Problem>& problem);
bool readBeamSteps(const toml::table& table, StationSettings& settings,
                   std::optional<Problem>& problem);

}  // namespace korvel::passes
