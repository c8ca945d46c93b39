// Initialisation of the propagator's record from a two-line element set:
// the original mean motion, the secular rates of the earth's oblateness,
// the drag terms, the long-period terms and, for deep space, the lunar-solar
// and resonance terms.
#include <cmath>
#include <memory>

#include "sgp4/deep_space.h"
#include "sgp4/long_period_terms.h"
#include "sgp4/sgp4.h"
#include "sgp4/wgs72.h"

namespace korvel::sgp4 {
namespace {

constexpr double JULIAN_DATE_1950 = 2433281.5;  // 1950 January 0, 0h
constexpr double DEEP_SPACE_PERIOD = 225.0;     // minutes

// The set's mean elements in radians.
void takeElements(const TwoLineElements& set, Model& m) {
  m.inclination = set.inclination * DEGREES_TO_RADIANS;
  m.rightAscension = set.rightAscension * DEGREES_TO_RADIANS;
  m.eccentricity = set.eccentricity;
  m.argumentOfPerigee = set.argumentOfPerigee * DEGREES_TO_RADIANS;
  m.meanAnomaly = set.meanAnomaly * DEGREES_TO_RADIANS;
  m.bstar = set.bstar;
  const double julianDate = epochJulianDate(set);
  m.epochDays = julianDate - JULIAN_DATE_1950;
  m.siderealAngleAtEpoch = greenwichSiderealAngle(julianDate);
  m.sinInclination = std::sin(m.inclination);
  m.cosInclination = std::cos(m.inclination);
  const double cos2 = m.cosInclination * m.cosInclination;
  m.threeCosSquaredMinusOne = 3.0 * cos2 - 1.0;
  m.oneMinusCosSquared = 1.0 - cos2;
  m.sevenCosSquaredMinusOne = 7.0 * cos2 - 1.0;
}

// The two-line mean motion (radians per minute) contains the first-order
// oblateness effect; the model works with the original mean motion and
// semi-major axis recovered from it.
void recoverMeanMotion(Model& m, double twoLineMeanMotion) {
  const double e2 = m.eccentricity * m.eccentricity;
  const double beta2 = 1.0 - e2;
  const double beta = std::sqrt(beta2);
  const double a1 = std::pow(KE / twoLineMeanMotion, TWO_THIRDS);
  const double d1 = 0.75 * J2 * m.threeCosSquaredMinusOne / (beta * beta2);
  const double delta1 = d1 / (a1 * a1);
  const double a0 =
      a1 * (1.0 - delta1 * delta1 - delta1 * (1.0 / 3.0 + 134.0 * delta1 * delta1 / 81.0));
  const double delta0 = d1 / (a0 * a0);
  m.meanMotion = twoLineMeanMotion / (1.0 + delta0);
  m.semiMajorAxis = std::pow(KE / m.meanMotion, TWO_THIRDS);
}

double semiLatusRectumInverseSquared(const Model& m) {
  const double p = m.semiMajorAxis * (1.0 - m.eccentricity * m.eccentricity);
  return 1.0 / (p * p);
}

// Secular rates of the mean anomaly, the argument of perigee and the node
// by the second and fourth zonal harmonics.
void initialiseSecularRates(Model& m) {
  const double c = m.cosInclination;
  const double c2 = c * c;
  const double c4 = c2 * c2;
  const double beta = std::sqrt(1.0 - m.eccentricity * m.eccentricity);
  const double pInv2 = semiLatusRectumInverseSquared(m);
  const double n = m.meanMotion;
  const double k2 = 1.5 * J2 * pInv2 * n;
  const double k22 = 0.5 * k2 * J2 * pInv2;
  const double k4 = -0.46875 * J4 * pInv2 * pInv2 * n;
  m.meanAnomalyRate = n + 0.5 * k2 * beta * m.threeCosSquaredMinusOne +
                      0.0625 * k22 * beta * (13.0 - 78.0 * c2 + 137.0 * c4);
  m.perigeeRate = -0.5 * k2 * (1.0 - 5.0 * c2) + 0.0625 * k22 * (7.0 - 114.0 * c2 + 395.0 * c4) +
                  k4 * (3.0 - 36.0 * c2 + 49.0 * c4);
  m.nodeRate = -k2 * c + (0.5 * k22 * (4.0 - 19.0 * c2) + 2.0 * k4 * (3.0 - 7.0 * c2)) * c;
}

// The atmosphere's density parameter s (earth radii from the centre) and
// (q0 - s)^4; below a perigee of 156 km s is lowered with the perigee.
struct Atmosphere {
  double s;
  double q0MinusSFourth;
};

Atmosphere atmosphereFor(double perigeeKm) {
  double altitude = 78.0;  // km
  if (perigeeKm < 156.0) altitude = perigeeKm < 98.0 ? 20.0 : perigeeKm - 78.0;
  const double q0MinusS = (120.0 - altitude) / EARTH_RADIUS_KM;
  return {altitude / EARTH_RADIUS_KM + 1.0, q0MinusS * q0MinusS * q0MinusS * q0MinusS};
}

// The drag terms of the density model; the higher terms only for a
// near-earth orbit with a perigee of 220 km or more.
void initialiseDrag(Model& m) {
  DragTerms& d = m.drag;
  const double a = m.semiMajorAxis;
  const double e = m.eccentricity;
  const double n = m.meanMotion;
  const double beta2 = 1.0 - e * e;
  const double perigee = a * (1.0 - e);
  d.simplified = m.deepSpace || perigee < 220.0 / EARTH_RADIUS_KM + 1.0;
  const Atmosphere air = atmosphereFor((perigee - 1.0) * EARTH_RADIUS_KM);

  const double xi = 1.0 / (a - air.s);
  d.eta = a * e * xi;
  const double eta2 = d.eta * d.eta;
  const double eEta = e * d.eta;
  const double psi2 = std::fabs(1.0 - eta2);
  const double coef = air.q0MinusSFourth * std::pow(xi, 4.0);
  const double coef1 = coef / std::pow(psi2, 3.5);
  const double c2 =
      coef1 * n *
      (a * (1.0 + 1.5 * eta2 + eEta * (4.0 + eta2)) +
       0.375 * J2 * xi / psi2 * m.threeCosSquaredMinusOne * (8.0 + 3.0 * eta2 * (8.0 + eta2)));
  d.c1 = m.bstar * c2;
  const double c3 = e > 1.0e-4 ? -2.0 * coef * xi * J3_OVER_J2 * n * m.sinInclination / e : 0.0;
  const double c4 =
      2.0 * n * coef1 * a * beta2 *
      (d.eta * (2.0 + 0.5 * eta2) + e * (0.5 + 2.0 * eta2) -
       J2 * xi / (a * psi2) *
           (-3.0 * m.threeCosSquaredMinusOne * (1.0 - 2.0 * eEta + eta2 * (1.5 - 0.5 * eEta)) +
            0.75 * m.oneMinusCosSquared * (2.0 * eta2 - eEta * (1.0 + eta2)) *
                std::cos(2.0 * m.argumentOfPerigee)));
  const double c5 = 2.0 * coef1 * a * beta2 * (1.0 + 2.75 * (eta2 + eEta) + eEta * eta2);
  d.bstarC4 = m.bstar * c4;
  d.bstarC5 = m.bstar * c5;
  d.perigeeRate = m.bstar * c3 * std::cos(m.argumentOfPerigee);
  d.anomalyFactor = e > 1.0e-4 ? -TWO_THIRDS * coef * m.bstar / eEta : 0.0;
  const double nodeFromJ2 = -1.5 * J2 * semiLatusRectumInverseSquared(m) * n * m.cosInclination;
  d.nodeT2 = 3.5 * beta2 * nodeFromJ2 * d.c1;
  d.longitudeT2 = 1.5 * d.c1;
  const double cube = 1.0 + d.eta * std::cos(m.meanAnomaly);
  d.anomalyCubeAtEpoch = cube * cube * cube;
  d.sinMeanAnomalyAtEpoch = std::sin(m.meanAnomaly);
  if (d.simplified) return;

  const double c1Squared = d.c1 * d.c1;
  d.d2 = 4.0 * a * xi * c1Squared;
  const double k = d.d2 * xi * d.c1 / 3.0;
  d.d3 = (17.0 * a + air.s) * k;
  d.d4 = 0.5 * k * a * xi * (221.0 * a + 31.0 * air.s) * d.c1;
  d.longitudeT3 = d.d2 + 2.0 * c1Squared;
  d.longitudeT4 = 0.25 * (3.0 * d.d3 + d.c1 * (12.0 * d.d2 + 10.0 * c1Squared));
  d.longitudeT5 = 0.2 * (3.0 * d.d4 + 12.0 * d.c1 * d.d3 + 6.0 * d.d2 * d.d2 +
                         15.0 * c1Squared * (2.0 * d.d2 + c1Squared));
}

}  // namespace

Initialised initialise(const TwoLineElements& set) {
  Initialised result;
  if (!(set.meanMotion > 0)) {
    result.status = Status::MeanMotion;
    return result;
  }
  if (!(set.eccentricity >= 0 && set.eccentricity < 1)) {
    result.status = Status::MeanEccentricity;
    return result;
  }
  Model& m = result.model;
  takeElements(set, m);
  recoverMeanMotion(m, set.meanMotion * TWO_PI / MINUTES_PER_DAY);
  m.deepSpace = TWO_PI / m.meanMotion >= DEEP_SPACE_PERIOD;
  initialiseSecularRates(m);
  initialiseDrag(m);
  m.longPeriodAy = longPeriodAy(m.sinInclination);
  m.longPeriodLongitude = longPeriodLongitude(m.sinInclination, m.cosInclination);
  if (m.deepSpace) {
    auto deep = std::make_shared<DeepSpaceTerms>();
    initialiseLunarSolar(m, *deep);
    initialiseResonance(m, *deep);
    m.deep = std::move(deep);
  }
  // A set that cannot be propagated at its own epoch is refused here.
  result.status = propagate(m, 0.0).status;
  return result;
}

bool isDeepSpace(const Model& model) { return model.deepSpace; }

}  // namespace korvel::sgp4
