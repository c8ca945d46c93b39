// Propagation of an initialised record to a time: secular gravity and drag,
// the deep-space secular and periodic terms, the long-period terms, Kepler's
// equation, the short-period terms, and the state in km and km/s.
#include <cmath>

#include "sgp4/angle_reduction.h"
#include "sgp4/deep_space.h"
#include "sgp4/long_period_terms.h"
#include "sgp4/longest_span.h"
#include "sgp4/sgp4.h"
#include "sgp4/wgs72.h"

namespace korvel::sgp4 {
namespace {

// What drag does to the mean elements at a time: the factor of the
// semi-major axis (squared later), the loss of eccentricity and the gain
// of mean longitude divided by the mean motion.
struct DragChange {
  double axisFactor = 1;
  double eccentricityLoss = 0;
  double longitudeGain = 0;
};

// The mean elements after the secular effects of the earth's oblateness
// and of drag.
MeanElements secularElements(const Model& m, double t, DragChange& drag) {
  const DragTerms& d = m.drag;
  const double anomaly = m.meanAnomaly + m.meanAnomalyRate * t;
  const double perigee = m.argumentOfPerigee + m.perigeeRate * t;
  const double t2 = t * t;
  MeanElements mean;
  mean.meanAnomaly = anomaly;
  mean.argumentOfPerigee = perigee;
  mean.node = m.rightAscension + m.nodeRate * t + d.nodeT2 * t2;
  drag.axisFactor = 1.0 - d.c1 * t;
  drag.eccentricityLoss = d.bstarC4 * t;
  drag.longitudeGain = d.longitudeT2 * t2;
  if (!d.simplified) {
    const double cube = 1.0 + d.eta * std::cos(anomaly);
    const double shift =
        d.perigeeRate * t + d.anomalyFactor * (cube * cube * cube - d.anomalyCubeAtEpoch);
    mean.meanAnomaly = anomaly + shift;
    mean.argumentOfPerigee = perigee - shift;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    drag.axisFactor = drag.axisFactor - d.d2 * t2 - d.d3 * t3 - d.d4 * t4;
    drag.eccentricityLoss += d.bstarC5 * (std::sin(mean.meanAnomaly) - d.sinMeanAnomalyAtEpoch);
    drag.longitudeGain += d.longitudeT3 * t3 + t4 * (d.longitudeT4 + t * d.longitudeT5);
  }
  mean.meanMotion = m.meanMotion;
  mean.eccentricity = m.eccentricity;
  mean.inclination = m.inclination;
  return mean;
}

// The elements with drag applied to the semi-major axis, eccentricity and
// mean anomaly, the angles reduced to one turn. Status other than Ok for
// an orbit that no longer exists.
Status applyDrag(const Model& m, const DragChange& drag, MeanElements& mean,
                 double& semiMajorAxis) {
  if (!(mean.meanMotion > 0.0)) return Status::MeanMotion;
  // Without resonance the mean motion is still the one at epoch.
  const double unperturbedAxis = mean.meanMotion == m.meanMotion
                                     ? m.semiMajorAxis
                                     : std::pow(KE / mean.meanMotion, TWO_THIRDS);
  semiMajorAxis = unperturbedAxis * drag.axisFactor * drag.axisFactor;
  mean.meanMotion = KE / (semiMajorAxis * std::sqrt(semiMajorAxis));
  mean.eccentricity -= drag.eccentricityLoss;
  if (!(mean.eccentricity < 1.0 && mean.eccentricity >= -0.001)) return Status::MeanEccentricity;
  if (mean.eccentricity < 1.0e-6) mean.eccentricity = 1.0e-6;
  mean.meanAnomaly += m.meanMotion * drag.longitudeGain;
  const double longitude = reducedAngle(mean.meanAnomaly + mean.argumentOfPerigee + mean.node);
  mean.node = reducedAngle(mean.node);
  mean.argumentOfPerigee = reducedAngle(mean.argumentOfPerigee);
  mean.meanAnomaly = reducedAngle(longitude - mean.argumentOfPerigee - mean.node);
  return Status::Ok;
}

// Functions of the inclination the periodic terms use.
struct InclinationTerms {
  double sin, cos;
  double threeCosSquaredMinusOne, oneMinusCosSquared, sevenCosSquaredMinusOne;
  double longPeriodAy, longPeriodLongitude;
};

InclinationTerms atEpochInclination(const Model& m) {
  return {m.sinInclination,     m.cosInclination,          m.threeCosSquaredMinusOne,
          m.oneMinusCosSquared, m.sevenCosSquaredMinusOne, m.longPeriodAy,
          m.longPeriodLongitude};
}

InclinationTerms ofInclination(double inclination) {
  InclinationTerms k;
  k.sin = std::sin(inclination);
  k.cos = std::cos(inclination);
  const double cos2 = k.cos * k.cos;
  k.threeCosSquaredMinusOne = 3.0 * cos2 - 1.0;
  k.oneMinusCosSquared = 1.0 - cos2;
  k.sevenCosSquaredMinusOne = 7.0 * cos2 - 1.0;
  k.longPeriodAy = longPeriodAy(k.sin);
  k.longPeriodLongitude = longPeriodLongitude(k.sin, k.cos);
  return k;
}

// Kepler's equation for the eccentric longitude E + w in the form with the
// eccentricity vector (axn, ayn); Newton steps, each at most 0.95 rad.
double solveKepler(double u, double axn, double ayn, double& sinE, double& cosE) {
  double e = u;
  double step = 9999.9;
  for (int i = 0; i < 10 && std::fabs(step) >= 1.0e-12; ++i) {
    sinE = std::sin(e);
    cosE = std::cos(e);
    step = (u - ayn * cosE + axn * sinE - e) / (1.0 - cosE * axn - sinE * ayn);
    if (std::fabs(step) >= 0.95) step = step > 0.0 ? 0.95 : -0.95;
    e += step;
  }
  return e;
}

// sin(a + d) and cos(a + d) from sin a and cos a. For the small changes
// the short-period terms make (|d| below 0.01) the series of sin d and cos d
// to the sixth power are exact to rounding, and cheaper than a sine.
void sinCosOfSum(double sinA, double cosA, double d, double& sinSum, double& cosSum) {
  double sinD, cosD;
  if (std::fabs(d) < 0.01) {
    const double d2 = d * d;
    sinD = d * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0));
    cosD = 1.0 - d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0));
  } else {
    sinD = std::sin(d);
    cosD = std::cos(d);
  }
  sinSum = sinA * cosD + cosA * sinD;
  cosSum = cosA * cosD - sinA * sinD;
}

// The long-period terms, Kepler's equation and the short-period terms,
// then the position and velocity in the true-equator, mean-equinox frame.
PropagationResult osculatingState(const MeanElements& p, double semiMajorAxis, double meanMotion,
                                  const InclinationTerms& k) {
  PropagationResult out;
  const double a = semiMajorAxis;
  const double axn = p.eccentricity * std::cos(p.argumentOfPerigee);
  const double inverseP = 1.0 / (a * (1.0 - p.eccentricity * p.eccentricity));
  const double ayn = p.eccentricity * std::sin(p.argumentOfPerigee) + inverseP * k.longPeriodAy;
  const double longitude =
      p.meanAnomaly + p.argumentOfPerigee + p.node + inverseP * k.longPeriodLongitude * axn;

  double sinE = 0, cosE = 0;
  solveKepler(reducedAngle(longitude - p.node), axn, ayn, sinE, cosE);

  const double eCosE = axn * cosE + ayn * sinE;
  const double eSinE = axn * sinE - ayn * cosE;
  const double eL2 = axn * axn + ayn * ayn;
  const double pL = a * (1.0 - eL2);
  if (!(pL >= 0.0)) {
    out.status = Status::SemiLatusRectum;
    return out;
  }
  const double r = a * (1.0 - eCosE);
  const double rDot = std::sqrt(a) * eSinE / r;
  const double rfDot = std::sqrt(pL) / r;
  const double betaL = std::sqrt(1.0 - eL2);
  const double w = eSinE / (1.0 + betaL);
  const double sinU = a / r * (sinE - ayn - axn * w);
  const double cosU = a / r * (cosE - axn + ayn * w);
  const double u = std::atan2(sinU, cosU);
  const double sin2u = (cosU + cosU) * sinU;
  const double cos2u = 1.0 - 2.0 * sinU * sinU;
  const double k1 = 0.5 * J2 / pL;
  const double k2 = k1 / pL;

  // Short-period terms of the second zonal harmonic.
  const double radius = r * (1.0 - 1.5 * k2 * betaL * k.threeCosSquaredMinusOne) +
                        0.5 * k1 * k.oneMinusCosSquared * cos2u;
  const double argument = u - 0.25 * k2 * k.sevenCosSquaredMinusOne * sin2u;
  const double node = p.node + 1.5 * k2 * k.cos * sin2u;
  const double inclinationChange = 1.5 * k2 * k.cos * k.sin * cos2u;
  const double radialRate = rDot - meanMotion * k1 * k.oneMinusCosSquared * sin2u / KE;
  const double transverseRate =
      rfDot +
      meanMotion * k1 * (k.oneMinusCosSquared * cos2u + 1.5 * k.threeCosSquaredMinusOne) / KE;

  // Unit vectors toward the object and along its motion.
  const double sinArg = std::sin(argument), cosArg = std::cos(argument);
  const double sinNode = std::sin(node), cosNode = std::cos(node);
  double sinI, cosI;
  sinCosOfSum(k.sin, k.cos, inclinationChange, sinI, cosI);
  const double mx = -sinNode * cosI;
  const double my = cosNode * cosI;
  const double toward[3] = {mx * sinArg + cosNode * cosArg, my * sinArg + sinNode * cosArg,
                            sinI * sinArg};
  const double along[3] = {mx * cosArg - cosNode * sinArg, my * cosArg - sinNode * sinArg,
                           sinI * cosArg};
  for (std::size_t i = 0; i < 3; ++i) {
    out.state.position[i] = radius * toward[i] * EARTH_RADIUS_KM;
    out.state.velocity[i] = (radialRate * toward[i] + transverseRate * along[i]) * VELOCITY_KM_S;
  }
  if (radius < 1.0) out.status = Status::Decayed;
  return out;
}

PropagationResult propagateWith(const Model& model, double minutes, ResonanceCache* cache) {
  PropagationResult failed;
  if (!(std::fabs(minutes) <= LONGEST_SPAN)) {
    failed.status = Status::TimeOutOfRange;
    return failed;
  }
  DragChange drag;
  MeanElements mean = secularElements(model, minutes, drag);
  if (model.deepSpace) addDeepSpaceSecular(model, minutes, mean, cache);
  double semiMajorAxis = 0;
  failed.status = applyDrag(model, drag, mean, semiMajorAxis);
  if (failed.status != Status::Ok) return failed;

  if (!model.deepSpace)
    return osculatingState(mean, semiMajorAxis, mean.meanMotion, atEpochInclination(model));

  MeanElements perturbed = mean;
  addLunarSolarPeriodics(model, minutes, perturbed);
  if (perturbed.inclination < 0.0) {
    perturbed.inclination = -perturbed.inclination;
    perturbed.node += PI;
    perturbed.argumentOfPerigee -= PI;
  }
  if (!(perturbed.eccentricity >= 0.0 && perturbed.eccentricity <= 1.0)) {
    failed.status = Status::PerturbedEccentricity;
    return failed;
  }
  return osculatingState(perturbed, semiMajorAxis, mean.meanMotion,
                         ofInclination(perturbed.inclination));
}

}  // namespace

PropagationResult propagate(const Model& model, double minutes) {
  return propagateWith(model, minutes, nullptr);
}

PropagationResult propagate(const Model& model, double minutes, ResonanceCache& cache) {
  return propagateWith(model, minutes, &cache);
}

}  // namespace korvel::sgp4
