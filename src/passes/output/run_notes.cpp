/*
 * Writes notes for the user about results that are incomplete or doubtful: endNote for an object
 * whose search stopped early, staleNote for element sets too old or too new for the time range.
 */
#include "passes/output/run_notes.h"

#include <algorithm>

#include "geo/calendar.h"
#include "geo/element_age.h"
#include "passes/inputs/time_text.h"
#include "text/printable_text.h"

namespace korvel::passes {

std::string endNote(const TrackedObject& object, const ObjectEnd& end) {
  const std::string who =
      printable(object.name.empty() ? object.catalog : object.catalog + " " + object.name);
  const std::string when = utcText(end.time);
  // Any end other than Decayed gets the second wording.
  if (end.end == ObjectSearchEnd::Decayed)
    return who + " has decayed by " + when + "; its search ends there";
  return who + " cannot be propagated at " + when + "; its search ends there";
}

std::string staleNote(const std::vector<TrackedObject>& objects, double start, double end) {
  const auto stale = static_cast<std::size_t>(
      std::count_if(objects.begin(), objects.end(), [&](const TrackedObject& o) {
        // The Moon is left out here and in the count of sets below; both need the same test, or
        // "all" would be wrong. An epoch exactly on a limit is not stale.
        return !isMoon(o) && (o.epoch < start - MAX_ELEMENT_AGE_DAYS * SECONDS_PER_DAY ||
                              o.epoch > end + MAX_EPOCH_AHEAD_DAYS * SECONDS_PER_DAY);
      }));
  // This also covers a list without element sets, so the wording below has at least one to speak
  // of.
  if (stale == 0) return {};
  const auto sets = static_cast<std::size_t>(std::count_if(
      objects.begin(), objects.end(), [](const TrackedObject& o) { return !isMoon(o); }));
  // One stale set of three gives "1 of the 3 element sets is", three of three "all 3 element sets
  // are". The 14 days and the one day are written out in the text and must change together with
  // the two constants.
  const std::string which = stale == sets
                                ? (sets == 1 ? "the 1 element set is"
                                             : "all " + std::to_string(sets) + " element sets are")
                                : std::to_string(stale) + " of the " + std::to_string(sets) +
                                      (stale == 1 ? " element sets is" : " element sets are");
  return which +
         " out of date for this time range (epoch over 14 days before it or over a day after it),"
         " so " +
         (stale == 1 ? "its" : "their") +
         " times are far off: fetch fresh two-line elements, for example from celestrak.org";
}

}  // namespace korvel::passes
