// Real two-line element sets of the kinds of orbit the searches must not
// step over: low, sun-synchronous, twelve-hour, highly eccentric and
// geostationary.
#pragma once

namespace korvel::testing {

// Plain pointers to string literals, so the sets can be constexpr and nothing has to be freed. The
// lines keep their fixed columns, so a changed digit also needs a new checksum in column 69.
struct RealSet {
  const char* what;
  const char* line1;
  const char* line2;
};

inline constexpr RealSet ISS_2008 = {
    "ISS, low orbit", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};
inline constexpr RealSet SUN_SYNCHRONOUS = {
    "sun-synchronous", "1 28057U 03049A   06177.78615833  .00000060  00000-0  35940-4 0  1836",
    "2 28057  98.4283 247.6961 0000884  88.1964 271.9322 14.35478080140550"};
// 2.00562768 revolutions a day give 1440 / 2.00562768, about 718 minutes.
inline constexpr RealSet GPS = {
    "GPS, 12 h", "1 28129U 03058A   06175.57071136 -.00000104  00000-0  10000-3 0   459",
    "2 28129  54.7298 324.8098 0048506 266.2640  93.1663  2.00562768 18443"};
// The eccentricity field has an implied decimal point: 6877146 means 0.6877146.
inline constexpr RealSet MOLNIYA = {
    "Molniya, e = 0.69", "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
    "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656"};
// The inclination of 3.8536 degrees keeps it from standing still in the sky.
inline constexpr RealSet GEOSTATIONARY = {
    "geostationary, 3.9 degrees",
    "1 24208U 96044A   06177.04061740 -.00000094  00000-0  10000-3 0  1600",
    "2 24208   3.8536  80.0121 0026640 311.0977  48.3000  1.00778054 36119"};

}  // namespace korvel::testing
