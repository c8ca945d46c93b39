// The margins the step bounds of both searches prove their steps with. The
// constants are rounded up, so the bounds hold for any Earth model the
// program uses; the orbit an object follows over a step lies within these
// margins of the osculating one.
#pragma once

namespace korvel::passes::margins {

constexpr double MU = 398600.8 * 1.0001;         // km^3/s^2
constexpr double OMEGA = 7.2921159e-5 * 1.0001;  // rad/s, the Earth's rotation

// The Earth's flattening moves perigee and apogee by a few kilometres over
// a turn, drag and the Moon and Sun far less in a step.
constexpr double RADIUS_MARGIN = 0.02;  // relative
constexpr double RADIUS_SLACK = 10;     // km

// Every force beside the centre's attraction: a share of the attraction at
// perigee (the flattening gives under 0.5 %, drag far less) and the pull of
// the Moon and the Sun against the Earth's, per km from the centre (their
// tides: 2 GM / d^3, 3.0e-13 /s^2 together at their nearest).
constexpr double OTHER_FORCES = 0.01;
constexpr double TIDES = 5e-13;       // 1/s^2
constexpr double RATE_MARGIN = 0.01;  // relative, of the model's rates

// A deep-space model's velocity parts from the rate of its positions by a
// few metres per second (2.6 at most over the made-up catalogue's deep-space
// sets up to 30 days from their epochs): orbits this far out take it off
// every rate, and widen their radii by what it can change the orbit by.
constexpr double DEEP_AXIS = 10000;       // km, below the shortest deep-space orbit
constexpr double DEEP_RATE_SLACK = 0.02;  // km/s

}  // namespace korvel::passes::margins
