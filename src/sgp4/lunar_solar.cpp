// The sun's and the moon's effect on a deep-space orbit: the coefficients
// of their secular rates and periodic terms at epoch, and both applied at a
// time. The sun's apparent orbit is fixed; the moon's orbit is placed by
// the position of its node at the epoch.
#include <cmath>

#include "sgp4/deep_space.h"
#include "sgp4/wgs72.h"

namespace korvel::sgp4 {
namespace {

constexpr double SUN_MEAN_MOTION = 1.19459e-5;  // radians per minute
constexpr double SUN_ECCENTRICITY = 0.01675;
constexpr double SUN_STRENGTH = 2.9864797e-6;
constexpr double MOON_MEAN_MOTION = 1.5835218e-4;
constexpr double MOON_ECCENTRICITY = 0.05490;
constexpr double MOON_STRENGTH = 4.7968065e-7;
// The ecliptic's inclination to the equator, and the sun's argument of
// perigee as the theory takes them.
constexpr double SIN_ECLIPTIC = 0.39785416;
constexpr double COS_ECLIPTIC = 0.91744867;
constexpr double COS_SUN_PERIGEE = 0.1945905;
constexpr double SIN_SUN_PERIGEE = -0.98088458;
// Below 3 degrees from the equator (or from retrograde equatorial) the
// node rate is left out.
constexpr double NEAR_EQUATORIAL = 5.2359877e-2;

// A perturbing body's orbit seen from the object's orbit: its argument of
// perigee g, its inclination i to the equator and its node h relative to
// the object's node.
struct BodyOrbit {
  double cosG, sinG, cosI, sinI, cosH, sinH;
  double strength;
};

// The object's orbit at epoch as the coupling needs it.
struct ObjectOrbit {
  double cosI, sinI, cosW, sinW;
  double e, e2, beta2, beta;
  double meanMotion;
};

// The coupling of the two orbits: the auxiliary quantities s1..s7 and
// z1..z33 of the lunar-solar theory.
struct Coupling {
  double s1, s2, s3, s4, s5, s6, s7;
  double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

Coupling couplingOf(const BodyOrbit& b, const ObjectOrbit& o) {
  const double a1 = b.cosG * b.cosH + b.sinG * b.cosI * b.sinH;
  const double a3 = -b.sinG * b.cosH + b.cosG * b.cosI * b.sinH;
  const double a7 = -b.cosG * b.sinH + b.sinG * b.cosI * b.cosH;
  const double a8 = b.sinG * b.sinI;
  const double a9 = b.sinG * b.sinH + b.cosG * b.cosI * b.cosH;
  const double a10 = b.cosG * b.sinI;
  const double a2 = o.cosI * a7 + o.sinI * a8;
  const double a4 = o.cosI * a9 + o.sinI * a10;
  const double a5 = -o.sinI * a7 + o.cosI * a8;
  const double a6 = -o.sinI * a9 + o.cosI * a10;

  const double x1 = a1 * o.cosW + a2 * o.sinW;
  const double x2 = a3 * o.cosW + a4 * o.sinW;
  const double x3 = -a1 * o.sinW + a2 * o.cosW;
  const double x4 = -a3 * o.sinW + a4 * o.cosW;
  const double x5 = a5 * o.sinW;
  const double x6 = a6 * o.sinW;
  const double x7 = a5 * o.cosW;
  const double x8 = a6 * o.cosW;

  Coupling c;
  const double e2 = o.e2;
  c.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
  c.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
  c.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
  c.z1 = 3.0 * (a1 * a1 + a2 * a2) + c.z31 * e2;
  c.z2 = 6.0 * (a1 * a3 + a2 * a4) + c.z32 * e2;
  c.z3 = 3.0 * (a3 * a3 + a4 * a4) + c.z33 * e2;
  c.z11 = -6.0 * a1 * a5 + e2 * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
  c.z12 =
      -6.0 * (a1 * a6 + a3 * a5) + e2 * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
  c.z13 = -6.0 * a3 * a6 + e2 * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
  c.z21 = 6.0 * a2 * a5 + e2 * (24.0 * x1 * x5 - 6.0 * x3 * x7);
  c.z22 = 6.0 * (a4 * a5 + a2 * a6) + e2 * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
  c.z23 = 6.0 * a4 * a6 + e2 * (24.0 * x2 * x6 - 6.0 * x4 * x8);
  c.z1 = c.z1 + c.z1 + o.beta2 * c.z31;
  c.z2 = c.z2 + c.z2 + o.beta2 * c.z32;
  c.z3 = c.z3 + c.z3 + o.beta2 * c.z33;
  c.s3 = b.strength / o.meanMotion;
  c.s2 = -0.5 * c.s3 / o.beta;
  c.s4 = c.s3 * o.beta;
  c.s1 = -15.0 * o.e * c.s4;
  c.s5 = x1 * x3 + x2 * x4;
  c.s6 = x2 * x3 + x1 * x4;
  c.s7 = x2 * x4 - x1 * x3;
  return c;
}

PeriodicTerms periodicTermsOf(const Coupling& c, double e2, double bodyEccentricity) {
  PeriodicTerms p;
  p.eccentricity = bodyEccentricity;
  p.eccentricityF2 = 2.0 * c.s1 * c.s6;
  p.eccentricityF3 = 2.0 * c.s1 * c.s7;
  p.inclinationF2 = 2.0 * c.s2 * c.z12;
  p.inclinationF3 = 2.0 * c.s2 * (c.z13 - c.z11);
  p.longitudeF2 = -2.0 * c.s3 * c.z2;
  p.longitudeF3 = -2.0 * c.s3 * (c.z3 - c.z1);
  p.longitudeSinF = -2.0 * c.s3 * (-21.0 - 9.0 * e2) * bodyEccentricity;
  p.perigeeF2 = 2.0 * c.s4 * c.z32;
  p.perigeeF3 = 2.0 * c.s4 * (c.z33 - c.z31);
  p.perigeeSinF = -18.0 * c.s4 * bodyEccentricity;
  p.nodeF2 = -2.0 * c.s2 * c.z22;
  p.nodeF3 = -2.0 * c.s2 * (c.z23 - c.z21);
  return p;
}

// One body's secular rates; the node rate still times sin i.
SecularRates secularRatesOf(const Coupling& c, double e2, double bodyMeanMotion) {
  SecularRates r;
  r.eccentricity = c.s1 * bodyMeanMotion * c.s5;
  r.inclination = c.s2 * bodyMeanMotion * (c.z11 + c.z13);
  r.meanAnomaly = -bodyMeanMotion * c.s3 * (c.z1 + c.z3 - 14.0 - 6.0 * e2);
  r.argumentOfPerigee = c.s4 * bodyMeanMotion * (c.z31 + c.z33 - 6.0);
  r.node = -bodyMeanMotion * c.s2 * (c.z21 + c.z23);
  return r;
}

// The moon's orbit at a day count from 1900 January 0.5: its inclination to
// the equator, its node relative to the object's node and its argument of
// perigee, and the longitude difference that fixes its mean anomaly.
BodyOrbit moonOrbit(double day, double cosNode, double sinNode, double& moonLongitude) {
  const double moonNode = std::fmod(4.5236020 - 9.2422029e-4 * day, TWO_PI);
  const double sinMoonNode = std::sin(moonNode);
  const double cosMoonNode = std::cos(moonNode);
  const double cosI = 0.91375164 - 0.03568096 * cosMoonNode;
  const double sinI = std::sqrt(1.0 - cosI * cosI);
  const double sinH = 0.089683511 * sinMoonNode / sinI;
  const double cosH = std::sqrt(1.0 - sinH * sinH);
  moonLongitude = 5.8351514 + 0.0019443680 * day;
  const double x = SIN_ECLIPTIC * sinMoonNode / sinI;
  const double y = cosH * cosMoonNode + COS_ECLIPTIC * sinH * sinMoonNode;
  const double g = moonLongitude + std::atan2(x, y) - moonNode;
  return {std::cos(g),
          std::sin(g),
          cosI,
          sinI,
          cosH * cosNode + sinH * sinNode,
          sinNode * cosH - cosNode * sinH,
          MOON_STRENGTH};
}

// The periodic changes by one body at a time: eccentricity, inclination,
// mean longitude, perigee-and-node, node (times sin i).
struct PeriodicChange {
  double e, i, l, gh, h;
};

PeriodicChange periodicChangeOf(const PeriodicTerms& p, double t) {
  const double m = p.meanAnomalyAtEpoch + p.meanMotion * t;
  const double f = m + 2.0 * p.eccentricity * std::sin(m);
  const double sinF = std::sin(f);
  const double f2 = 0.5 * sinF * sinF - 0.25;
  const double f3 = -0.5 * sinF * std::cos(f);
  return {
      p.eccentricityF2 * f2 + p.eccentricityF3 * f3, p.inclinationF2 * f2 + p.inclinationF3 * f3,
      p.longitudeF2 * f2 + p.longitudeF3 * f3 + p.longitudeSinF * sinF,
      p.perigeeF2 * f2 + p.perigeeF3 * f3 + p.perigeeSinF * sinF, p.nodeF2 * f2 + p.nodeF3 * f3};
}

}  // namespace

void initialiseLunarSolar(const Model& m, DeepSpaceTerms& deep) {
  const double cosNode = std::cos(m.rightAscension);
  const double sinNode = std::sin(m.rightAscension);
  ObjectOrbit o;
  o.cosI = m.cosInclination;
  o.sinI = m.sinInclination;
  o.cosW = std::cos(m.argumentOfPerigee);
  o.sinW = std::sin(m.argumentOfPerigee);
  o.e = m.eccentricity;
  o.e2 = o.e * o.e;
  o.beta2 = 1.0 - o.e2;
  o.beta = std::sqrt(o.beta2);
  o.meanMotion = m.meanMotion;

  const double day = m.epochDays + 18261.5;  // days from 1900 January 0.5
  double moonLongitude = 0;
  const BodyOrbit sun{COS_SUN_PERIGEE, SIN_SUN_PERIGEE, COS_ECLIPTIC, SIN_ECLIPTIC,
                      cosNode,         sinNode,         SUN_STRENGTH};
  const BodyOrbit moon = moonOrbit(day, cosNode, sinNode, moonLongitude);
  const Coupling sunCoupling = couplingOf(sun, o);
  const Coupling moonCoupling = couplingOf(moon, o);

  deep.sun = periodicTermsOf(sunCoupling, o.e2, SUN_ECCENTRICITY);
  deep.sun.meanMotion = SUN_MEAN_MOTION;
  deep.sun.meanAnomalyAtEpoch = std::fmod(6.2565837 + 0.017201977 * day, TWO_PI);
  deep.moon = periodicTermsOf(moonCoupling, o.e2, MOON_ECCENTRICITY);
  deep.moon.meanMotion = MOON_MEAN_MOTION;
  deep.moon.meanAnomalyAtEpoch = std::fmod(4.7199672 + 0.22997150 * day - moonLongitude, TWO_PI);

  const SecularRates bySun = secularRatesOf(sunCoupling, o.e2, SUN_MEAN_MOTION);
  const SecularRates byMoon = secularRatesOf(moonCoupling, o.e2, MOON_MEAN_MOTION);
  const bool nearEquatorial =
      m.inclination < NEAR_EQUATORIAL || m.inclination > PI - NEAR_EQUATORIAL;
  double sunNode = nearEquatorial ? 0.0 : bySun.node;
  const double moonNode = nearEquatorial ? 0.0 : byMoon.node;
  if (o.sinI != 0.0) sunNode /= o.sinI;
  SecularRates& rates = deep.secular;
  rates.eccentricity = bySun.eccentricity + byMoon.eccentricity;
  rates.inclination = bySun.inclination + byMoon.inclination;
  rates.meanAnomaly = bySun.meanAnomaly + byMoon.meanAnomaly;
  rates.argumentOfPerigee = bySun.argumentOfPerigee - o.cosI * sunNode + byMoon.argumentOfPerigee;
  rates.node = sunNode;
  if (o.sinI != 0.0) {
    rates.argumentOfPerigee -= o.cosI / o.sinI * moonNode;
    rates.node += moonNode / o.sinI;
  }
}

void addDeepSpaceSecular(const Model& m, double t, MeanElements& mean, ResonanceCache* cache) {
  const SecularRates& r = m.deep->secular;
  mean.eccentricity += r.eccentricity * t;
  mean.inclination += r.inclination * t;
  mean.argumentOfPerigee += r.argumentOfPerigee * t;
  mean.node += r.node * t;
  mean.meanAnomaly += r.meanAnomaly * t;
  if (m.deep->resonance.kind != Resonance::None) addResonance(m, t, mean, cache);
}

void addLunarSolarPeriodics(const Model& m, double t, MeanElements& x) {
  const PeriodicChange sun = periodicChangeOf(m.deep->sun, t);
  const PeriodicChange moon = periodicChangeOf(m.deep->moon, t);
  const double de = sun.e + moon.e;
  const double di = sun.i + moon.i;
  const double dl = sun.l + moon.l;
  double dgh = sun.gh + moon.gh;
  double dh = sun.h + moon.h;
  x.inclination += di;
  x.eccentricity += de;
  const double sinI = std::sin(x.inclination);
  const double cosI = std::cos(x.inclination);
  if (x.inclination >= 0.2) {
    dh /= sinI;
    dgh -= cosI * dh;
    x.argumentOfPerigee += dgh;
    x.node += dh;
    x.meanAnomaly += dl;
    return;
  }
  // Near the equator the node and perigee are ill defined: the terms are
  // applied to the components of the node vector sin i (sin h, cos h) and
  // to the sum of the angles (the Lyddane form).
  const double sinNode = std::sin(x.node);
  const double cosNode = std::cos(x.node);
  const double alpha = sinI * sinNode + (dh * cosNode + di * cosI * sinNode);
  const double beta = sinI * cosNode + (-dh * sinNode + di * cosI * cosNode);
  const double node = std::fmod(x.node, TWO_PI);
  const double longitude =
      x.meanAnomaly + x.argumentOfPerigee + cosI * node + (dl + dgh - di * node * sinI);
  double newNode = std::atan2(alpha, beta);
  if (std::fabs(node - newNode) > PI) newNode += newNode < node ? TWO_PI : -TWO_PI;
  x.node = newNode;
  x.meanAnomaly += dl;
  x.argumentOfPerigee = longitude - x.meanAnomaly - cosI * x.node;
}

}  // namespace korvel::sgp4
