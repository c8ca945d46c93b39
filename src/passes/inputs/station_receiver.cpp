// The station file's receiver and its changes to transmitters' beam steps.
#include <cmath>

#include "passes/inputs/station_table.h"

namespace korvel::passes {

// Values go into the settings before `problem` is checked; that does no harm, as parseStationText
// drops the settings when a reader fails.
bool readReceiver(const toml::table& t, StationSettings& s, std::optional<Problem>& problem) {
  TableReader r{t, "[receiver]", problem};
  if (!r.onlyKeys({"dial_hz", "mode", "passband_low_hz", "passband_high_hz", "carrier_audio_hz"}))
    return false;
  s.dialHz = r.number("dial_hz", 1, 1e12, false);
  s.passbandLowHz = r.number("passband_low_hz", 0, 1e6, false);
  s.passbandHighHz = r.number("passband_high_hz", 0, 1e6, false);
  s.carrierAudioHz = r.number("carrier_audio_hz", -1e6, 1e6, false);
  const auto mode = r.text("mode", false);
  if (problem) return false;
  // A missing mode leaves s.mode empty rather than choosing a sideband.
  if (mode) {
    if (*mode != "usb" && *mode != "lsb")
      return r.fail(lineOf(t.get("mode")->source()),
                    "'mode' in [receiver] is not \"usb\" or \"lsb\"");
    s.mode = *mode == "usb" ? Sideband::Usb : Sideband::Lsb;
  }
  // A missing edge counts as 300 or 2700 for this comparison only and is not stored. So
  // 'passband_low_hz = 3000' alone is refused, because 3000 is not below 2700; equal edges are
  // refused too.
  if (s.passbandLowHz.value_or(300) >= s.passbandHighHz.value_or(2700))
    return r.fail(lineOf(t.source()),
                  "'passband_high_hz' in [receiver] is not above 'passband_low_hz'");
  return true;
}

// Turns one table into a complete StepsSetting, not just the differences, and appends it to
// s.beamSteps. s.transmitters has to be filled before the call.
bool readBeamSteps(const toml::table& t, StationSettings& s, std::optional<Problem>& problem) {
  TableReader r{t, "[[beam_steps]]", problem};
  if (!r.onlyKeys({"transmitter", "stepping", "sectors", "sub_sectors", "dwell_s", "phase_s"}))
    return false;
  const auto name = r.text("transmitter", true);
  if (!name) return false;
  r.where = "[[beam_steps]] of " + inQuotes(*name);
  const std::optional<Transmitter> tx = findTransmitter(*name, s.transmitters);
  if (!tx)
    return r.fail(
        lineOf(t.get("transmitter")->source()),
        "'transmitter' in [[beam_steps]]: " + inQuotes(*name) + " is not a known transmitter");
  if (tx->kind != GeometryKind::Sector)
    return r.fail(lineOf(t.get("transmitter")->source()),
                  inQuotes(*name) + " in [[beam_steps]] is not a sector transmitter");
  // Starts from the steps that hold after the tables read so far, so a second table for the same
  // transmitter builds on the first.
  StepsSetting setting{tx->name, withStepsSettings(*tx, s.beamSteps).steps};
  if (const toml::node* n = t.get("stepping")) {
    if (!n->is_boolean())
      return r.fail(lineOf(n->source()), "'stepping' in " + r.where + " is not true or false");
    // Only false ends here, with a setting that has no steps. 'stepping = true' changes nothing by
    // itself and goes on as if the key were missing.
    if (!*n->value<bool>()) {
      // Values for steps that are switched off would be lost without notice, so they are refused.
      for (std::string_view k : {"sectors", "sub_sectors", "dwell_s", "phase_s"})
        if (const toml::node* other = t.get(k))
          return r.fail(lineOf(other->source()),
                        inQuotes(k) + " in " + r.where + " does not go with 'stepping = false'");
      setting.steps.reset();
      s.beamSteps.push_back(setting);
      return true;
    }
  }
  // Values not given stay as they were; a transmitter without steps starts
  // from its whole sector in one, a dwell of a second.
  BeamSteps steps =
      setting.steps.value_or(BeamSteps{{{tx->sector.azimuthFrom, tx->sector.azimuthTo}}, 1, 1, 0});
  // A given list replaces the earlier sectors as a whole; it is not merged with them.
  if (const toml::node* n = t.get("sectors")) {
    const toml::array* list = n->as_array();
    std::vector<AzimuthRange> sectors;
    bool good = list && !list->empty();
    for (std::size_t i = 0; good && i < list->size(); ++i) {
      const toml::array* pair = (*list)[i].as_array();
      good = pair && pair->size() == 2 && (*pair)[0].is_number() && (*pair)[1].is_number();
      if (!good) break;
      const double from = *(*pair)[0].value<double>(), to = *(*pair)[1].value<double>();
      // Both ends lie from 0 to 360 and must differ. `from` may be the larger, so [350, 10] is
      // accepted, while [90, 90] is not.
      good = std::isfinite(from) && std::isfinite(to) && from >= 0 && from <= 360 && to >= 0 &&
             to <= 360 && from != to;
      // A bad pair is added as well, but the failure after the loop discards the whole list.
      sectors.push_back({from, to});
    }
    if (!good)
      return r.fail(lineOf(n->source()),
                    "'sectors' in " + r.where + " is not a list of [from, to] azimuth pairs");
    steps.sectors = sectors;
  }
  const auto count = r.number("sub_sectors", 1, 360, false);
  const auto dwell = r.number("dwell_s", 0.01, 3600, false);
  const auto phase = r.number("phase_s", -1e10, 1e10, false);
  // Checked before any of the three is applied, since an empty optional could also mean a value
  // that was refused.
  if (problem) return false;
  if (count) {
    // number() yields a double, so 2.5 gets this far and is refused here. The range 1 to 360 has
    // been checked, so the cast to int loses nothing.
    if (*count != std::floor(*count))
      return r.fail(lineOf(t.get("sub_sectors")->source()),
                    "'sub_sectors' in " + r.where + " is not a whole number");
    steps.subSectors = static_cast<int>(*count);
  }
  if (dwell) steps.dwell = *dwell;
  if (phase) steps.phase = *phase;
  setting.steps = steps;
  s.beamSteps.push_back(setting);
  return true;
}

}  // namespace korvel::passes
