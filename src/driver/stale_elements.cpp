/*
 * Measures how far element epochs lie from the PC's clock and words the warning a run shows.
 * staleElementsNote either counts stale sets over the whole table or checks one satellite; both
 * paths use the same two limits, and empty text means there is nothing to show.
 */
#include "driver/stale_elements.h"

#include <cmath>

#include "elements/engine.h"
#include "geo/element_age.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "textio/number_text.h"
#include "textio/pc.h"
#include "textio/string_helpers.h"

namespace korvel {

namespace {

constexpr std::string_view FETCH_FRESH = "load a FRESH NASA TLE file.";

// Whole days, rounded down: 12.9 gives "12 days" and 1.5 gives "1 day".
std::string daysText(Double days) {
  const Double whole = std::floor(days);
  return trimLeft(numberText(whole, NumberKind::Double)) + (whole == 1 ? " day" : " days");
}

}  // namespace

Double elementAgeDays(const ElementSet& set, Clock& clock, Single utcOffset) {
  return dayOfEpochYear(clock, set.epochYear, utcOffset, 0) - set.epochDay;
}

bool isStale(Double ageDays) {
  return ageDays > MAX_ELEMENT_AGE_DAYS || ageDays < -MAX_EPOCH_AHEAD_DAYS;
}

// Repeats the strict comparisons of isStale, so the two must change together; an age exactly on a
// limit gets no note.
std::string staleSetNote(const std::string& objectName, Double ageDays) {
  if (ageDays > MAX_ELEMENT_AGE_DAYS)
    return "Warning, " + objectName + " elements are " + daysText(ageDays) +
           " old: " + std::string(FETCH_FRESH);
  // The age is negative here and is negated so that the text shows a positive count.
  if (ageDays < -MAX_EPOCH_AHEAD_DAYS)
    return "Warning, " + objectName + " elements are " + daysText(-ageDays) +
           " ahead of the PC's clock: check the clock.";
  return "";
}

std::string staleListNote(int stale, int listed) {
  if (stale <= 0) return "";
  return "Warning, " + std::to_string(stale) + " of " + std::to_string(listed) +
         (stale == 1 ? " element set is" : " element sets are") +
         " out of date: " + std::string(FETCH_FRESH);
}

std::string staleElementsNote(Pc& pc, const ElementTable& table, Single utcOffset,
                              Single satelliteNumber, bool everyListedSet) {
  if (everyListedSet) {
    int stale = 0, listed = 0;
    // Slots are numbered from 1, and the second bound keeps the index within LAST_SLOT even if
    // count is larger.
    for (int slot = 1; slot <= table.count && slot <= LAST_SLOT; ++slot, ++listed)
      stale +=
          isStale(elementAgeDays(table.slots[static_cast<std::size_t>(slot)], pc.clock, utcOffset));
    return staleListNote(stale, listed);
  }
  const int slot = slotOf(satelliteNumber);
  if (slot < 0) return "";
  const ElementSet& set = table.slots[static_cast<std::size_t>(slot)];
  // Computed once, so the propagation test and the age refer to the same moment.
  const Double present = dayOfEpochYear(pc.clock, set.epochYear, utcOffset, 0);
  if (!propagateSatellite(set, present)) return "";
  return staleSetNote(set.name, present - set.epochDay);
}

}  // namespace korvel
