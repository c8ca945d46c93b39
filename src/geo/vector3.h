// Three-component vectors in kilometres (or km/s) and the few operations the
// geometry needs.
#pragma once

#include <array>
#include <cmath>

namespace korvel::passes {

using Vector3 = std::array<double, 3>;

// Vector3 is an alias of std::array, so argument-dependent lookup searches std; code outside this
// namespace needs a using to reach these operators.
inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vector3 operator*(double k, const Vector3& a) { return {k * a[0], k * a[1], k * a[2]}; }
inline double dot(const Vector3& a, const Vector3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Right-handed: x cross y gives z, and swapping the arguments flips the sign.
inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Gives 0 for a zero vector, so test it before dividing.
inline double norm(const Vector3& a) { return std::sqrt(dot(a, a)); }

}  // namespace korvel::passes
