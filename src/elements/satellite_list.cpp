// The satellite list: one numbered row per loaded element set, under a
// header that shows today's day of the year.
#include "elements/satellite_list.h"

#include <string>

#include "textio/clock.h"
#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/screen.h"
#include "textio/string_helpers.h"
#include "textio/using_field.h"

namespace korvel {

namespace {

// Days of a common year before the first of each month, three digits per
// month after two fillers; month m's entry starts at character 3m.
constexpr std::string_view DAYS_BEFORE_MONTH = "xx000031059090120151181212243273304334";

// Today's day of the year from the clock's date, without leap-year correction.
Single dayOfYear(const std::string& date) {
  const int month = static_cast<int>(parseNumber(left(date, 2)));
  const Double day = parseNumber(middle(date, 4, 2));
  if (month < 1 || month > 12) return static_cast<Single>(day);
  return static_cast<Single>(parseNumber(middle(DAYS_BEFORE_MONTH, 3 * month, 3)) + day);
}

}  // namespace

void listSatellites(Pc& pc, const ElementTable& table) {
  const TextSink console = TextSink::of(pc);
  clearScreen(pc.screen);
  printLine(console, "Satellite LIST");
  endLine(console);

  std::string dayText = " ";
  dayText += numberText(dayOfYear(readClock(pc.clock).date));
  dayText = right(dayText, 3);
  printItem(console, "NO SATELLITE OBJ NO YEAR  ");
  printItem(console, dayText);
  printLine(console, " EPOC  INC       Ecc     REVS   UP-FREQ  DN-FREQ");
  printLine(console,
            "-- --------- ------ --------------  --------  ------  ------- -------- --------");

  constexpr std::string_view FIELD = "####.####";
  for (int slot = 1; slot <= table.count && slot <= LAST_SLOT; ++slot) {
    const ElementSet& set = table.slots[static_cast<std::size_t>(slot)];
    writeRaw(console, usingField(slot, NumberKind::Single, "##"));
    printItem(console, " ");
    printItem(console, set.name);
    tabTo(console, 14);
    printItem(console, set.catalogNumber);
    printItem(console, " ");
    printNumber(console, set.epochYear);
    writeRaw(console, usingField(set.epochDay, NumberKind::Double, FIELD));
    writeRaw(console, usingField(set.inclination, NumberKind::Single, FIELD));
    writeRaw(console, usingField(set.eccentricity, NumberKind::Single, FIELD));
    writeRaw(console, usingField(set.meanMotion, NumberKind::Double, FIELD));
    writeRaw(console, usingField(0, NumberKind::Single, FIELD));
    writeRaw(console, usingField(0, NumberKind::Single, FIELD));
    endLine(console);
  }
}

}  // namespace korvel
