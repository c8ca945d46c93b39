// Prints the Earth-fixed state of one element set by both models of
// `korvel passes`, SGP4 and the program's own, at given moments, for the
// measurement of how far apart the two place the object (tools/accuracy.py).
//
//   model_positions FILE < MOMENTS
//
// FILE: a two-line element file, its first set is used. Each line of
// standard input is a moment in UTC seconds from 1970; each is answered by
// one line "X Y Z VX VY VZ X Y Z VX VY VZ", SGP4's position (km) and
// velocity (km/s) then the program's own, or "none" when a model gives no
// state.
#include <cstdio>
#include <iostream>
#include <string>

#include "passes/inputs/element_sources.h"
#include "passes/objects/tracked_object.h"

int main(int argc, char** argv) {
  using namespace korvel::passes;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE < MOMENTS\n", argv[0]);
    return 2;
  }
  const Result<ElementFiles> read = readElementFiles({argv[1]}, {});
  const ElementFiles files = read ? *read : ElementFiles{};
  if (!read || files.records.empty() || !files.records[0].twoLine()) {
    std::fprintf(stderr, "no two-line set in %s %s\n", argv[1], read.message().c_str());
    return 1;
  }
  const MadeObject sgp4 = objectOfTwoLine(*files.records[0].twoLine(), ModelKind::Sgp4);
  const MadeObject korvel = objectOfTwoLine(*files.records[0].twoLine(), ModelKind::Korvel);
  if (!sgp4.object || !korvel.object) {
    std::fprintf(stderr, "the set cannot be propagated: %s%s\n", sgp4.problem.c_str(),
                 korvel.problem.c_str());
    return 1;
  }
  for (std::string line; std::getline(std::cin, line);) {
    if (line.empty()) continue;
    const double t = std::stod(line);
    const ObjectState a = objectStateAt(*sgp4.object, t);
    const ObjectState b = objectStateAt(*korvel.object, t);
    if (a.status != StateStatus::Ok || b.status != StateStatus::Ok) {
      std::printf("none\n");
      continue;
    }
    for (const ObjectState* s : {&a, &b}) {
      const EarthFixedState& e = s->state;
      std::printf("%.6f %.6f %.6f %.9f %.9f %.9f ", e.position[0], e.position[1], e.position[2],
                  e.velocity[0], e.velocity[1], e.velocity[2]);
    }
    std::printf("\n");
  }
  return 0;
}
