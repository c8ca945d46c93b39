// The deep-space steps of the propagator: initialising the lunar-solar and
// resonance terms, and applying them at a time.
#pragma once

#include "sgp4/sgp4.h"

namespace korvel::sgp4 {

// Mean elements during one propagation (radians, radians per minute).
struct MeanElements {
  double eccentricity = 0;
  double inclination = 0;
  double argumentOfPerigee = 0;
  double node = 0;
  double meanAnomaly = 0;
  double meanMotion = 0;
};

// The sun's and the moon's periodic terms and their secular rates, from
// the near-earth part of the model (elements, rates, epoch).
void initialiseLunarSolar(const Model& model, DeepSpaceTerms& deep);

// The resonance terms; needs the lunar-solar secular rates in `deep`.
void initialiseResonance(const Model& model, DeepSpaceTerms& deep);

// Adds the lunar-solar secular change and, for a resonant orbit, the
// integrated resonance to the mean elements at `minutes` after epoch. The
// cache, when given, is where the integration starts and is left at its end.
void addDeepSpaceSecular(const Model& model, double minutes, MeanElements& mean,
                         ResonanceCache* cache);

// The resonance alone: replaces the mean motion and the mean anomaly.
void addResonance(const Model& model, double minutes, MeanElements& mean, ResonanceCache* cache);

// Adds the sun's and the moon's periodic terms to the elements at
// `minutes` after epoch (the mean motion is left alone).
void addLunarSolarPeriodics(const Model& model, double minutes, MeanElements& elements);

}  // namespace korvel::sgp4
