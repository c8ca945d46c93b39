// The satellite engine's entry: the operation, then the look angles of one slot.
#include "elements/engine.h"

#include <algorithm>
#include <cmath>

#include "elements/element_file.h"
#include "elements/satellite_list.h"
#include "elements/two_line_import.h"
#include "textio/pc.h"

namespace korvel {

namespace {

// The built-in geostationary object of slot 29.
ElementSet geostationaryObject() {
  ElementSet set;
  set.name = "GEO  ";
  set.catalogNumber = "29";
  set.epochYear = 2000;
  set.epochDay = 1.0;
  set.meanMotion = 1.0027;
  return set;
}

}  // namespace

void prepareElementTable(ElementTable& table) {
  table = ElementTable{};
  table.slots[LAST_SLOT] = geostationaryObject();
  table.slots[1].catalogNumber = "16609";
  table.slots[2].catalogNumber = "20440";
  table.slots[3].catalogNumber = "21807";
  table.count = 1;
}

int slotOf(Double satelliteNumber) {
  // Nearest whole number, halves to even, without any 16-bit wrap: a number
  // far outside the table must not land on a slot.
  const Double whole = std::nearbyint(satelliteNumber);
  if (!(whole >= 0 && whole <= LAST_SLOT)) return -1;
  return static_cast<int>(whole);
}

EngineResult callEngine(Pc& pc, SatelliteEngine& engine, EngineOperation operation,
                        Double satelliteNumber, Single timeOffset, const std::string& objectName,
                        const EngineSite& site) {
  // 1. The search limit of this call and the slot to compute at the end.
  const int searchLimit = std::clamp(engine.table.count, 1, LAST_SLOT);
  const int slot = slotOf(satelliteNumber);

  // 2. The table and its built-in contents, once.
  if (engine.state == EngineState::Fresh) {
    prepareElementTable(engine.table);
    engine.state = EngineState::Prepared;
  }

  // 3. The operation.
  switch (operation) {
    case EngineOperation::ListSatellites:
      listSatellites(pc, engine.table);
      break;
    case EngineOperation::ImportTwoLine:
      importTwoLineFile(pc, engine.table, searchLimit, objectName);
      break;
    case EngineOperation::Compute:
      if (engine.state == EngineState::Prepared) {
        loadElementFile(pc, engine.table);
        engine.state = EngineState::Loaded;
      }
      break;
  }

  // 4. The look angles of the slot, and its name.
  EngineResult result;
  result.slot = slot;
  if (slot < 0) {
    engine.givenName = objectName;
    result.objectName = engine.givenName;
    return result;
  }
  const ElementSet& set = engine.table.slots[static_cast<std::size_t>(slot)];
  result.objectName = set.name;
  ++engine.computations;
  engine.lastSite = site;
  const std::optional<LookAngles> angles =
      computeLookAngles(set, site.latitude, site.longitude, pc.clock, site.utcOffset, timeOffset);
  if (angles) {
    result.computable = true;
    result.angles = *angles;
  }
  return result;
}

}  // namespace korvel
