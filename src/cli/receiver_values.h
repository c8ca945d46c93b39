// Values of the options of `korvel passes` about the receiver and the
// objects: the Moon's name, a passband, the track's default step.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "passes/objects/transmitter.h"

namespace korvel::cli {

// The shortest step of --track, seconds.
inline constexpr double MIN_TRACK_STEP = 0.1;

// "moon" in any case.
bool isMoonName(std::string_view v);
// "300-2700": two tones in Hz, the lower first.
std::optional<std::pair<double, double>> passbandOf(std::string_view text);
// The track's step when none is given: a tenth of the dwell of the beam
// steps, on a tenth of a second (the rows' times are to a tenth), else 1 s.
double defaultTrackStep(const passes::Transmitter& t);

}  // namespace korvel::cli
