// What must hold for the sets an OMM reader accepts from any input: the
// checked ranges, one start line per set, a reason for every warning, and
// that a set written back as two lines (where it fits) reads back to the
// same values, rounded to the fields, and writes the same lines again.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>

#include "elements_io/element_text.h"
#include "elements_io/two_line_writer.h"

namespace korvel::fuzzing {

inline void require(bool condition, std::source_location where = std::source_location::current()) {
  if (condition) return;
  std::fprintf(stderr, "check of omm_checks.h:%u failed\n", static_cast<unsigned>(where.line()));
  std::abort();
}

inline bool within(double a, double b, double halfUnit) {
  return std::fabs(a - b) <= halfUnit * (1 + 1e-9) + 1e-12 * std::fabs(b);
}

// The compact exponential fields keep five significant digits.
inline bool withinFive(double a, double b) {
  return std::fabs(a - b) <= 0.5e-5 * std::fabs(b) * 10 + 1e-300;
}

inline void checkOmmText(const elements_io::OmmText& text) {
  require(text.sets.size() == text.lines.size());
  for (const elements_io::RecordWarning& w : text.warnings)
    require(w.line >= 1 && !w.reason.empty());
  for (std::size_t i = 0; i < text.sets.size(); ++i) {
    const sgp4::TwoLineElements& set = text.sets[i];
    require(text.lines[i] >= 1);
    require(set.meanMotion > 0 && set.meanMotion < 20);
    require(set.eccentricity >= 0 && set.eccentricity < 1);
    require(set.inclination >= 0 && set.inclination <= 180);
    require(set.catalogNumber >= 0 && set.catalogNumber <= 999999999);
    require(set.ephemerisType >= 0 && set.ephemerisType <= 3);
    const std::optional<elements_io::TwoLines> lines = elements_io::twoLinesOf(set);
    if (!lines) continue;
    const auto back = sgp4::parseTwoLineElements("", lines->line1, lines->line2);
    require(back.has_value());
    require(back->catalogNumber == set.catalogNumber && back->epochYear == set.epochYear);
    require(back->elementSetNumber == set.elementSetNumber);
    require(back->revolutionNumber == set.revolutionNumber);
    require(within(back->epochDay, set.epochDay, 0.5e-8));
    require(within(back->meanMotionDot, set.meanMotionDot, 0.5e-8));
    require(withinFive(back->meanMotionDdot, set.meanMotionDdot));
    require(withinFive(back->bstar, set.bstar));
    require(within(back->inclination, set.inclination, 0.5e-4));
    require(within(back->rightAscension, set.rightAscension, 0.5e-4));
    require(within(back->eccentricity, set.eccentricity, 0.5e-7));
    require(within(back->argumentOfPerigee, set.argumentOfPerigee, 0.5e-4));
    require(within(back->meanAnomaly, set.meanAnomaly, 0.5e-4));
    require(within(back->meanMotion, set.meanMotion, 0.5e-8));
    const std::optional<elements_io::TwoLines> again = elements_io::twoLinesOf(*back);
    require(again && again->line1 == lines->line1 && again->line2 == lines->line2);
  }
}

}  // namespace korvel::fuzzing
