// The satellite engine: the single entry through which the program reaches
// satellites. It owns the element table, loads it from the element file,
// refreshes it from two-line elements, lists it, and ends every call with
// the look angles of one satellite.
#pragma once

#include <string>
#include <string_view>

#include "orbit/element_set.h"
#include "orbit/look_angles.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

enum class EngineOperation { Compute = 0, ImportTwoLine = 1, ListSatellites = 2 };
enum class EngineState { Fresh, Prepared, Loaded };

// Where and when a computation is seen from: the site (geodetic latitude,
// degrees north; longitude, degrees west) and the UTC offset in effect,
// hours, that turns the clock's local reading into universal time.
struct EngineSite {
  Single latitude = 0;
  Single longitude = 0;
  Single utcOffset = 0;
};

struct SatelliteEngine {
  EngineState state = EngineState::Fresh;
  ElementTable table;
  // Engine computations made (look-angle computations), and the site of the
  // last one, for measurements and tests.
  long computations = 0;
  EngineSite lastSite;
  // The name passed in to a call whose number names no slot, which its
  // result shows.
  std::string givenName;
};

struct EngineResult {
  bool computable = false;  // false: no slot, or the set cannot be propagated
  int slot = -1;            // the slot the number names, -1 when it names none
  LookAngles angles{0, 0, 0};
  // The slot's five-character name, or the name passed in when the number
  // names no slot; held by the engine, so valid until its next call.
  std::string_view objectName;
};

// One engine call: the operation, then the look angles of the satellite
// number's slot from `site` at timeOffset days after the clock's present
// moment. `objectName` is the name passed in (the two-line import shows it
// before the file's first line).
EngineResult callEngine(Pc& pc, SatelliteEngine& engine, EngineOperation operation,
                        Double satelliteNumber, Single timeOffset, const std::string& objectName,
                        const EngineSite& site);

// The slot a satellite number names (nearest whole, halves to even), or -1.
int slotOf(Double satelliteNumber);

// The built-in contents of a new table: the geostationary object in slot 29,
// the default catalogue numbers of slots 1 to 3, count 1.
void prepareElementTable(ElementTable& table);

}  // namespace korvel
