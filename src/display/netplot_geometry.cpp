// The lattice view's geometry: view positions, the projection, the size of a position, the view origin
// that follows the lattice reference, and the visible range that follows the content.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "display/netplot.h"
#include "processor/manager.h"
#include "tuning/divers.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {
// Positions arrive relative to the lattice reference; View_pos moves them to the view's origin,
// and Drawable then checks the depth before Scale and Project give a size and a world point. Once
// per paint, Occupied_box, Follow_reference and View_range update the box, the origin and the
// canvas limits that the drawing code depends on.
constexpr double pi = 3.14159265358979323846;

// World offsets of the primes 11, 13, 17 and 19 by the sign of their exponent (positive, negative); a
// negative exponent mirrors the positive offset.
constexpr double offset_plus[4][2] = {{-0.2, 0.1}, {0.1, 0.2}, {0.2, 0.1}, {-0.1, 0.2}};
constexpr double offset_factor = 1.5;

bool Has_high_prime(const Netplot_pos& L) { return L[4] != 0 || L[5] != 0 || L[6] != 0 || L[7] != 0; }
}  // namespace

Tuning& Netplot::tuning() const { return *manager->tuning; }

void Netplot::af_changes() {
  if (verbose) std::cout << "Netplot::af_changes()" << std::endl;
  changed = 2;
  C2 = std::clamp(C2, 0.0, 1.0);
}

const std::vector<int>& Netplot::Origin() const {
  const Tuning& t = tuning();
  // This is a reference to live state: Follow_reference replaces the contents of Ln_np, so it
  // should be read at once, not kept.
  return t.temperament > 0 ? t.L_shift : Ln_np;
}

void Netplot::Convert_wrt_Lnmin_to_wrt_Ln_np(std::vector<int>& L) {
  L = L + manager->lattice->Ln_min - Origin();
}

Netplot_pos Netplot::View_pos(const std::vector<int>& L) const {
  Netplot_pos v{};
  const std::vector<int>& R = manager->lattice->Ln_min;
  const std::vector<int>& O = Origin();
  // Entries missing from a shorter vector count as 0, and those past the eighth are ignored.
  for (std::size_t i = 0; i < v.size(); i++) {
    if (i < L.size()) v[i] += L[i];
    if (i < R.size()) v[i] += R[i];
    if (i < O.size()) v[i] -= O[i];
  }
  return v;
}

void Netplot::Project_abc(double a, double b, double c, double& x, double& y) const {
  if (opt_perspective == 0) {
    x = proj[0][0] * a + proj[0][1] * b + proj[0][2] * c;
    y = proj[1][0] * a + proj[1][1] * b + proj[1][2] * c;
  } else {
    // Depth 0 leaves a point unchanged, and deeper points draw in towards the vanishing point:
    // with x_pp = 5 and z_pp = 9, a = 0 gives x = 0.5 at c = -1 and -0.625 at c = 1. At c = z_pp
    // the division by zero gives a value that is not finite, which callers must check.
    x = x_pp + (a - x_pp) * z_pp / (z_pp - c);
    y = y_pp + (b - y_pp) * z_pp / (z_pp - c);
  }
}

void Netplot::Project(const Netplot_pos& L, double& x, double& y) const {
  Project_abc(L[1], L[2], L[3], x, y);
  double dx = 0, dy = 0;
  // Only the sign counts, so 11 and 11^2 are both shifted by 1.5 * (-0.2, 0.1) = (-0.3, 0.15).
  for (int j = 0; j < 4; j++) {
    const int e = L[std::size_t(4 + j)];
    if (e == 0) continue;
    const double sign = e > 0 ? 1.0 : -1.0;
    dx += sign * offset_plus[j][0];
    dy += sign * offset_plus[j][1];
  }
  x += offset_factor * dx;
  y += offset_factor * dy;
}

void Netplot::Calcul_Ln_to_XY(std::vector<int>& L, double& x, double& y) {
  if (L.size() < 8) L.resize(8, 0);
  Netplot_pos p{};
  std::copy(L.begin(), L.begin() + 8, p.begin());
  Project(p, x, y);
}

double Netplot::Scale(const Netplot_pos& L) const {
  const double s = z_pp / (z_pp - L[3]);
  return Has_high_prime(L) ? s * C2 : s;
}

bool Netplot::Drawable(const Netplot_pos& L, double& x, double& y, double& s) const {
  // The depth factor is tested without C2, because C2 may be 0 and would make a valid position
  // look undrawable. The outputs are usable only when the result is true.
  const double depth = z_pp / (z_pp - L[3]);
  if (!std::isfinite(depth) || !(depth > 0)) return false;
  s = Scale(L);
  Project(L, x, y);
  return std::isfinite(x) && std::isfinite(y);
}

void Netplot::Follow_reference() {
  const std::vector<int>& R = manager->lattice->Ln_min;
  std::vector<int> next(std::max<std::size_t>(R.size(), 4), 0);
  std::copy(R.begin(), R.end(), next.begin());
  auto old = [this](std::size_t i) { return i < Ln_np.size() ? Ln_np[i] : 0; };
  // Small moves along 3 and 5 leave the picture in place; 7 is always followed.
  if (std::abs(old(1) - next[1]) < 3) next[1] = old(1);
  // A gap of 3 or more takes over the reference's value in full: from an origin of 0, a reference
  // of 2 leaves it at 0, while 3 moves it to 3.
  if (std::abs(old(2) - next[2]) < 3) next[2] = old(2);
  if (std::abs(old(3) - next[3]) < 1) next[3] = old(3);
  Ln_np = std::move(next);
}

void Netplot::Occupied_box() {
  std::vector<int> lo = Min(Ln_keys_min, Ln_notes_min), hi = Max(Ln_keys_max, Ln_notes_max);
  // Indices 1 to 3 are read below, so shorter extents are padded first.
  if (lo.size() < 4) lo.resize(4, 0);
  if (hi.size() < 4) hi.resize(4, 0);
  x_min = lo[1], y_min = lo[2], z_min = lo[3];
  x_max = hi[1], y_max = hi[2], z_max = hi[3];
}

void Netplot::View_range() {
  double x0, y0, x1, y1;
  // With the default linear projection, a larger depth exponent moves points left and down, so the
  // low corner is taken at z_max and the high one at z_min.
  Project_abc(x_min, y_min, z_max, x0, y0);
  Project_abc(x_max, y_max, z_min, x1, y1);
  // A corner with no finite projection (a depth at the observer) leaves the range as it was.
  if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) {
    // Each edge keeps its old value while its margin is between 0.5 and 2, which steadies the
    // picture. For x0 = -2, an edge at -3 stays, one at -1 moves to -2.5 and one at -6 to -4.
    x_view_min = std::min(x0 - 0.5, std::max(x0 - 2, x_view_min));
    x_view_max = std::min(x1 + 2, std::max(x1 + 0.5, x_view_max));
    y_view_min = std::min(y0 - 0.5, std::max(y0 - 2, y_view_min));
    y_view_max = std::min(y1 + 2, std::max(y1 + 0.5, y_view_max));
    // The snap replaces the smoothed range, with at least 4 by 3 world units around the content's
    // centre. The request stays pending while a corner is not finite.
    if (reset_range == 1) {
      x_view_min = x0 - 0.5, x_view_max = x1 + 0.5;
      y_view_min = y0 - 0.5, y_view_max = y1 + 0.5;
      if (x_view_max - x_view_min < 4) {
        const double c = (x_view_min + x_view_max) / 2;
        x_view_min = c - 2, x_view_max = c + 2;
      }
      if (y_view_max - y_view_min < 3) {
        const double c = (y_view_min + y_view_max) / 2;
        y_view_min = c - 1.5, y_view_max = c + 1.5;
      }
      reset_range = 0;
    }
  }
  canvas.x_min = x_view_min, canvas.x_max = x_view_max;
  canvas.y_min = y_view_min, canvas.y_max = y_view_max;
}

bool Netplot::Ring(int o, double x, double y, double s, double& mx, double& my) const {
  const int n = o_max - o_min + 1;
  if (n <= 0) return false;
  // Octaves run clockwise from the bottom in steps of pi / n: for octaves 3 to 8, n = 6 puts
  // octave 3 at 270 degrees and octave 8 at 120. Octaves past o_max continue to the top and down
  // the right side.
  const double theta = pi - (o - o_min - n / 2.0) * pi / n;
  const double r = 0.7 * R2 * s;
  mx = x + r * std::cos(theta);
  my = y + r * std::sin(theta);
  return true;
}
