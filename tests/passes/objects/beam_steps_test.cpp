// The beam steps: which sub-sector is lit at a moment, for the 2021 model
// of graves and for a changed one, across the edges of a dwell and of a
// sub-sector; and the seconds lit of an object moving through them.
#include <gtest/gtest.h>

#include "passes/objects/beam_steps.h"
#include "passes/objects/receiver.h"

namespace korvel::passes {
namespace {

TEST(BeamSteps, TheSubSectorLitFollowsUnixTimeAcrossDwellEdges) {
  const BeamSteps graves = gravesBeamSteps();
  BeamSteps slow = graves;  // the earlier reports: 3.2 s dwells, from another phase
  slow.dwell = 3.2;
  slow.phase = 1000.4;
  const struct {
    const BeamSteps* steps;
    double t;
    int lit;
  } cases[] = {
      {&graves, 0.0, 0},          {&graves, 0.799, 0}, {&graves, 0.8, 1},
      {&graves, 4.0, 5},          {&graves, 4.8, 0},   {&graves, 1767225600.0, 0},
      {&graves, 1767225600.8, 1}, {&graves, -0.1, 5},  {&slow, 1000.4, 0},
      {&slow, 1003.5, 0},         {&slow, 1003.6, 1},  {&slow, 1000.3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(litSubSector(*c.steps, c.t), c.lit);
  }
}

TEST(BeamSteps, AnAzimuthLiesInOneSubSectorOfEachSector) {
  const BeamSteps graves = gravesBeamSteps();
  const struct {
    double azimuth;
    std::optional<int> sub;
  } cases[] = {{90, 0},  {97.4, 0},  {97.6, 1}, {134.9, 5},           {135.1, 0},
               {181, 0}, {269.9, 5}, {270, 5},  {89.9, std::nullopt}, {300, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.azimuth);
    EXPECT_EQ(subSectorOf(graves, c.azimuth), c.sub);
  }
  // Lit when its own sub-sector's dwell comes: 100 degrees is sub-sector 1.
  EXPECT_FALSE(litNear(graves, 100, 0.4));
  EXPECT_TRUE(litNear(graves, 100, 1.2));
  EXPECT_TRUE(litNear(graves, 100, 0.4, 0.5));  // the dwell begins within half a second
  EXPECT_TRUE(litNear(graves, 100, 0.4, 2.4));  // a whole turn of the steps
  EXPECT_FALSE(litNear(graves, 300, 1.2, 100));
}

TEST(BeamSteps, SecondsLitOfAnObjectStandingOrMoving) {
  const BeamSteps graves = gravesBeamSteps();
  // Standing in one sub-sector for twelve turns: one dwell in six; a
  // minute holds a thirteenth dwell of it.
  EXPECT_NEAR(litSeconds(graves, {0, 60}, {100, 100}, 0, 57.6), 9.6, 1e-9);
  EXPECT_NEAR(litSeconds(graves, {0, 60}, {100, 100}, 0, 60), 10.4, 1e-9);
  // Part of a dwell at the window's edges.
  EXPECT_NEAR(litSeconds(graves, {0, 60}, {100, 100}, 1.0, 1.4), 0.4, 1e-9);
  EXPECT_NEAR(litSeconds(graves, {0, 60}, {100, 100}, 0.4, 1.2), 0.4, 1e-9);
  // Outside every sector: never lit.
  EXPECT_EQ(litSeconds(graves, {0, 60}, {300, 300}, 0, 60), 0);
  // Sweeping a whole sector (45 degrees in 45 s) lights it about a sixth
  // of the time, whichever way it turns.
  EXPECT_NEAR(litSeconds(graves, {0, 45}, {90.01, 135.01}, 0, 45), 7.5, 0.5);
  EXPECT_NEAR(litSeconds(graves, {0, 45}, {134.99, 89.99}, 0, 45), 7.5, 0.5);
  // Sampled finely (pieces within one sub-sector, summed whole) or in one
  // piece (dwell by dwell), the same seconds.
  std::vector<double> times, azimuths;
  for (int i = 0; i <= 450; ++i) {
    times.push_back(i * 0.1);
    azimuths.push_back(90.01 + i * 0.1);
  }
  EXPECT_NEAR(litSeconds(graves, times, azimuths, 0, 45),
              litSeconds(graves, {0, 45}, {90.01, 135.01}, 0, 45), 1e-6);
  // With one sub-sector the beam is always on its sector.
  BeamSteps one = graves;
  one.subSectors = 1;
  EXPECT_NEAR(litSeconds(one, {0, 10}, {100, 130}, 0, 10), 10, 1e-9);
}

TEST(Receiver, TheToneOfAnEchoInEitherSidebandAndThePassband) {
  constexpr double GRAVES = 143.050e6;
  Receiver usb;
  usb.dialHz = 143.049e6;
  Receiver lsb = usb;
  lsb.mode = Sideband::Lsb;
  lsb.dialHz = 143.051e6;
  Receiver measured = usb;
  measured.carrierAudioHz = 1012;
  Receiver measuredLsb = lsb;
  measuredLsb.carrierAudioHz = 990;
  const struct {
    const Receiver* receiver;
    double doppler, audio;
    bool heard;
  } cases[] = {
      {&usb, 0, 1000, true},        {&usb, 250, 1250, true},        {&usb, -800, 200, false},
      {&usb, 1700, 2700, true},     {&usb, 1701, 2701, false},      {&lsb, 0, 1000, true},
      {&lsb, 250, 750, true},       {&lsb, -1800, 2800, false},     {&measured, 0, 1012, true},
      {&measured, -500, 512, true}, {&measuredLsb, 100, 890, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doppler);
    const std::optional<double> a = audioHz(*c.receiver, GRAVES, c.doppler);
    ASSERT_TRUE(a);
    EXPECT_NEAR(*a, c.audio, 1e-6);
    EXPECT_EQ(audible(*c.receiver, *a), c.heard);
    EXPECT_NEAR(*dopplerOfAudio(*c.receiver, GRAVES, *a), c.doppler, 1e-6);
  }
  EXPECT_FALSE(audioHz(Receiver{}, GRAVES, 100));  // no dial, no tone
}

}  // namespace
}  // namespace korvel::passes
