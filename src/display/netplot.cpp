// The lattice view's paint: the box, origin and range of the view, the grid, gauges, meters and titles
// drawn at once, then the keys, their forests, the sounding notes, the pointer and the paths into layered
// lists that are drawn layer by layer, shallowest last.
#include <algorithm>
#include <cmath>

#include <juce_graphics/juce_graphics.h>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "processor/manager.h"
#include "tuning/divers.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {
// Dessin redraws the whole view on every call. It takes the visible range from the extents the
// previous paint left, then Keys and Notes gather new extents while they queue shapes and record
// their nodes in L_placed. Paths reads L_placed to trace each node back to the origin, and
// Draw_layers finally paints the queues. The gauges, meters, titles and needle go straight to the
// graphics context, so they lie beneath everything queued. At the end the new extents are compared
// with the box just used, to decide whether another paint is needed.
constexpr double two_pi = 6.283185307179586;
// Indexed by N_keys, which the title code checks against 0 to 4 before reading; a further layout
// needs both an entry here and a wider check there.
const char* const layout_names[5] = {"12 keys/oct.", "6 keys/oct.", "4 keys/oct.", "3,6,12 keys/oct.",
                                     "4,7,12 keys/oct."};

uint32_t U(int colour) { return uint32_t(colour); }

// Positions that use an exponent of 11 to 19 get a smaller name and no path lines.
bool Has_high_prime(const Netplot_pos& L) { return L[4] != 0 || L[5] != 0 || L[6] != 0 || L[7] != 0; }

void Assign(std::vector<int>& v, const Netplot_pos& L) { v.assign(L.begin(), L.end()); }

// Whether the key layout leaves key k out: six keys keep C D E F G A, four keep C E G A.
bool Skipped(int layout, int k) {
  // A set bit is a pitch class to leave out: 0xD4A has bits 1, 3, 6, 8, 10 and 11, which leaves 0,
  // 2, 4, 5, 7 and 9. Layouts other than 1 and 2 skip nothing.
  const int bit = 1 << Pitch_class(k);
  return (layout == 1 && (0xD4A & bit)) || (layout == 2 && (0xD6E & bit));
}

// Nearest candidates first; the strict comparison is what std::sort requires.
bool sort_l_xd_by_dis(const Candidate& a, const Candidate& b) { return b.dis > a.dis; }
}  // namespace

void Netplot::Dessin(juce::Graphics& g) {
  g.fillAll(juce::Colour(U(C_bg)));
  // The order matters: the old extents must be read before Keys and Notes clear them, the origin
  // must be settled before View_pos is called, and the canvas limits must be set before anything
  // is drawn.
  Occupied_box();
  Follow_reference();
  View_range();
  L_forest.clear(), L_note_labels.clear(), L_lines.clear(), L_circles.clear(), L_key_labels.clear();
  L_hover.clear(), L_placed.clear(), L_picks.clear();

  if (opt_grid == 1) Grid();
  Gauges(g);
  if (external) Meters(g);
  const Tuning& t = tuning();
  // u and v are fractions of the visible range, so these texts keep their place whatever part of
  // the lattice is shown.
  auto text_uv = [&](double u, double v, std::string s, double size, int colour, int align) {
    TLatex l;
    l.x = World_x(u), l.y = World_y(v), l.text = std::move(s), l.size = size, l.colour = U(colour), l.align = align;
    l.Draw(canvas, g);
  };
  if (t.hold == 1) text_uv(0.05, 0.97, "Hold", 0.02, t.col, 11);
  if (t.leader == 1) text_uv(0.05, 0.95, "Leader", 0.02, t.col, 11);
  if (external) {
    std::string title = t.temperament >= 0 && std::size_t(t.temperament) < t.L_temperaments_name.size()
                            ? t.L_temperaments_name[std::size_t(t.temperament)]
                            : std::string();
    title += " temperament, ";
    if (t.temperament == 0 && t.N_keys >= 0 && t.N_keys < 5) title += layout_names[t.N_keys];
    // Its base low enough for the whole font, whose height the canvas's width sets.
    const double v = 1.0 - (0.03 * canvas.width + 2) / std::max(1.0, double(canvas.height));
    // On a canvas 1000 by 600, v is 1 - 32 / 600, about 0.947: the 30 pixels of the font plus 2
    // below the top edge.
    text_uv(0.2, v, std::move(title), 0.03, C_text, 11);
  }
  // Keys runs before Notes so that, within a layer, the rings of notes are painted over the filled
  // discs of keys. Paths has to follow both, since it starts from the nodes they placed.
  Keys();
  Notes(g);
  if (opt_show_mouse == 1) Pointer();
  if (opt_show_pitch_shift == 1) Needle(g);
  Paths();
  Draw_layers(g);
  // The range follows what the previous paint drew: while this paint drew another box (the first paint
  // after the editor opens, a note that moved the content) one more paint settles it.
  const int box[6] = {x_min, x_max, y_min, y_max, z_min, z_max};
  // Draw_layers has just walked the old z range, so a shape at a depth outside it was queued but
  // not painted. Recomputing the box from this paint's extents reveals that case.
  Occupied_box();
  const bool settled = box[0] == x_min && box[1] == x_max && box[2] == y_min && box[3] == y_max &&
                       box[4] == z_min && box[5] == z_max;
  changed = settled ? 0 : 1;
}

void Netplot::Circle(std::vector<Layered<TEllipse>>& list, double x, double y, double r, int line, int width,
                     int fill, int layer, double phi1, double phi2) {
  TEllipse e;
  e.x = x, e.y = y, e.r1 = e.r2 = r, e.phi1 = phi1, e.phi2 = phi2;
  e.line_colour = U(line), e.width = width, e.fill_colour = U(fill);
  list.push_back({e, layer});
}

void Netplot::Label(std::vector<Layered<TLatex>>& list, double x, double y, const char* text, double size,
                    int colour, int layer) {
  TLatex l;
  l.x = x, l.y = y, l.text = text, l.size = size, l.colour = U(colour), l.align = 22;
  list.push_back({std::move(l), layer});
}

// Project ignores exponent 0, so positions an octave apart land on the same point and the first
// one placed stands for them all. Exact comparison works because equal exponents give equal
// doubles.
bool Netplot::Place(double x, double y, const Netplot_pos& L) {
  for (const Placed& p : L_placed)
    if (p.x == x && p.y == y) return false;
  L_placed.push_back({x, y, L});
  return true;
}

// Min and Max in place (an empty extent takes the position), reusing the extents' storage.
void Netplot::Widen(std::vector<int>& lo, std::vector<int>& hi, const Netplot_pos& L) {
  if (lo.empty() || hi.empty()) {
    Assign(lo, L);
    Assign(hi, L);
    return;
  }
  // An absent exponent counts as 0; after this both extents can be indexed over all eight entries
  // of L.
  lo.resize(std::max(lo.size(), L.size()), 0);
  hi.resize(std::max(hi.size(), L.size()), 0);
  for (std::size_t i = 0; i < L.size(); i++) {
    lo[i] = std::min(lo[i], L[i]);
    hi[i] = std::max(hi[i], L[i]);
  }
}

void Netplot::Grid() {
  auto line = [this](double a1, double b1, double c1, double a2, double b2, double c2, int layer) {
    double x1, y1, x2, y2, s;
    // Without a usable world point at both ends the whole line is dropped.
    if (!Drawable({0, int(a1), int(b1), int(c1)}, x1, y1, s) || !Drawable({0, int(a2), int(b2), int(c2)}, x2, y2, s))
      return;
    TLine l;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2, l.colour = U(C_l), l.style = 3, l.width = 1;
    L_lines.push_back({l, layer});
  };
  for (int z = z_min; z <= z_max; z++) {
    for (int x = x_min; x <= x_max; x++) line(x, y_min, z, x, y_max, z, z);
    for (int y = y_min; y <= y_max; y++) line(x_min, y, z, x_max, y, z, z);
  }
  // A segment joining depths z and z + 1 goes into the deeper layer z, so the nodes at z + 1 are
  // painted over it.
  for (int x = x_min; x <= x_max; x++)
    for (int y = y_min; y <= y_max; y++)
      for (int z = z_min; z < z_max; z++) line(x, y, z, x, y, z + 1, z);
}

void Netplot::Gauges(juce::Graphics& g) {
  auto line_uv = [&](double u1, double v1, double u2, double v2, int colour, int style, int width) {
    TLine l;
    l.x1 = World_x(u1), l.y1 = World_y(v1), l.x2 = World_x(u2), l.y2 = World_y(v2);
    l.colour = U(colour), l.style = style, l.width = width;
    l.Draw(canvas, g);
  };
  // Centred above the gauge at u, or from u on (align 11) where a centred caption would leave the canvas.
  auto caption = [&](double u, const char* text, int align) {
    TLatex l;
    l.x = World_x(u), l.y = World_y(y_gauge + (align == 22 ? 0.07 : 0.055)), l.text = text, l.size = 0.03;
    l.colour = U(C_text), l.align = align;
    l.Draw(canvas, g);
  };
  const double v = y_gauge;
  if (opt_show_pitch_shift == 1) {
    // Thirteen ticks, 0.05 apart, match the scale of Needle, where one unit of pitch is 1/20 of
    // the width. Tick 6 at u = 0.5 means no shift, and the ends stand for 6 units either way.
    for (int i = 0; i <= 12; i++) {
      const double u = 0.2 + 0.05 * i;
      line_uv(u, v, u, v + 0.05, i == 6 ? C_ps : C_ps2, 1, 1);
    }
    line_uv(0.2, v, 0.8, v, C_ps2, 1, 1);
    caption(0.5, "Pitch Shift", 22);
  }
  if (opt_show_audio_pitch_shift == 1) {
    // The ticks stand for -1, 0 and +1 unit around u = 0.1, the scale Notes uses for an incoming
    // pitch.
    line_uv(0.05, v, 0.05, v + 0.05, C_ps2, 1, 1);
    line_uv(0.10, v, 0.10, v + 0.05, C_ps, 1, 1);
    line_uv(0.15, v, 0.15, v + 0.05, C_ps2, 1, 1);
    line_uv(0.05, v, 0.15, v, C_ps, 1, 1);
    caption(0.05, "Audio pitch shift", 11);
  }
}

void Netplot::Meters(juce::Graphics& g) {
  const Tuning& t = tuning();
  auto box = [&](double u1, double v1, double u2, double v2, uint32_t line, uint32_t fill) {
    TPave p;
    p.x1 = World_x(u1), p.y1 = World_y(v1), p.x2 = World_x(u2), p.y2 = World_y(v2);
    p.line_colour = line, p.fill_colour = fill, p.width = 1;
    p.Draw(canvas, g);
  };
  auto mark = [&](double u, double v1, double v2, int colour) {
    TLine l;
    l.x1 = l.x2 = World_x(u), l.y1 = World_y(v1), l.y2 = World_y(v2), l.colour = U(colour), l.style = 1, l.width = 1;
    l.Draw(canvas, g);
  };
  auto caption = [&](double v, const char* text, int colour) {
    TLatex l;
    l.x = World_x(0.85), l.y = World_y(v), l.text = text, l.size = 0.03, l.colour = U(colour), l.align = 22;
    l.Draw(canvas, g);
  };
  // Each meter is an empty frame 0.1 wide with a bar drawn over it in proportion to 127: a value
  // of 64 gives about 0.05, so the bar ends near u = 0.90.
  box(0.85, 0.93, 0.95, 0.95, U(C_vs), 0);
  box(0.85, 0.93, 0.85 + 0.1 * t.vel_last / 127.0, 0.95, 0xffffff00, U(C_vol));
  caption(0.97, "Intensity", C_vol);
  box(0.85, 0.87, 0.95, 0.89, U(C_vs), 0);
  box(0.85, 0.87, 0.85 + 0.1 * t.bite_value / 127.0, 0.89, 0xffffff00, U(C_crunch));
  caption(0.91, "Crunch", C_crunch);
  // The thresholds use the scale of the bar, so a bar that reaches past a mark shows a bite_value
  // above that threshold.
  mark(0.85 + 0.1 * t.bite_threshold1 / 127.0, 0.87, 0.89, C_crunch);
  mark(0.85 + 0.1 * t.bite_threshold2 / 127.0, 0.87, 0.89, C_crunch);
  box(0.01, 0.96, 0.04, 0.99, 0xffffff00, U(t.col));
}

void Netplot::Keys() {
  Tuning& t = tuning();
  Ln_keys_min.clear(), Ln_keys_max.clear();
  keys_drawn = 0;
  for (int k = 12 * o_min; k <= 12 * o_max + 11; k++) {
    if (Skipped(t.N_keys, k)) continue;
    double dis, lo, hi, p;
    int level;
    forest_work.clear();
    // With a fixed temperament, Get_pitch gives the pitch and position, and Choose_pitch runs only
    // to collect candidates; its own position goes to L_unused so that L_work stays intact.
    // Otherwise one Choose_pitch call supplies everything.
    if (t.temperament != 0) {
      p = t.Get_pitch(k, L_work, dis);
      if (opt_forest != 0) {
        t.Choose_pitch(k, t.N_keys, L_unused, dis, forest_work, opt_forest, lo, hi, level);
      }
    } else {
      p = t.Choose_pitch(k, t.N_keys, L_work, dis, forest_work, opt_forest, lo, hi, level);
    }
    const Netplot_pos L = View_pos(L_work);
    // Done before the Drawable test, so candidates can appear even when the key's own position
    // cannot be drawn.
    if (opt_forest != 0) Forest(k, p, forest_work);
    double x, y, s;
    if (!Drawable(L, x, y, s)) continue;
    if (keys_drawn++ == 0) {
      Assign(Ln_keys_min, L);
      Assign(Ln_keys_max, L);
    } else {
      Widen(Ln_keys_min, Ln_keys_max, L);
    }
    Key_node(k, p, L, x, y, s);
  }
}

void Netplot::Forest(int key, double p, std::vector<Candidate>& forest) {
  const Tuning& t = tuning();
  // Picks are recorded only in these two editing modes; otherwise L_picks gets nothing from here.
  const bool picking = t.Edit_Temperament == 1 || manager->tunplot->edit_forest == 1;
  std::sort(forest.begin(), forest.end(), sort_l_xd_by_dis);
  int c = 0;
  for (const Candidate& cand : forest) {
    const Netplot_pos L = View_pos(cand.L_n);
    double x, y, s;
    if (Drawable(L, x, y, s)) {
      // A candidate lower than the key's pitch is filed under the key below: for key 60 at p =
      // 60.1, one at 59.9 goes to 59 and one at 60.3 to 60.
      if (picking) L_picks.push_back({L, x, y, p > cand.pitch ? key - 1 : key});
      Widen(Ln_keys_min, Ln_keys_max, L);
      Circle(L_forest, x, y, R2 * s, C_forest, 3, 0, L[3]);
    }
    // Tested after drawing, so up to N_res + 1 candidates are handled: with N_res = 2, those at c
    // = 0, 1 and 2. One that cannot be drawn still uses up a turn.
    if (c >= t.N_res) break;
    c++;
  }
}

void Netplot::Key_node(int key, double p, const Netplot_pos& L, double x, double y, double s) {
  // Keys an octave apart share one node: the first draws the disc and the name, and the later ones
  // add only their octave marker.
  if (Place(x, y, L)) {
    Circle(L_circles, x, y, R2 * s, C_ann2, 3, C_ann3, L[3]);
    // With a high prime, s already contains C2, and 0.6 shrinks the name further: s = 0.5 gives
    // 0.6 * 0.05 * 0.5 = 0.015.
    Label(L_key_labels, x, y, ::Notes[std::size_t(Pitch_class(key))], Has_high_prime(L) ? 0.6 * 0.05 * s : 0.05 * s,
          C_text, L[3]);
  }
  double mx, my;
  if (!Ring(key / 12, x, y, s, mx, my)) return;
  Circle(L_circles, mx, my, radius_oct, C_ann2, 3, 0, L[3]);
  // The bounds keep the index within the array's slots 0 to 126. A key that is not drawn keeps the
  // mark of an earlier paint.
  if (key >= 0 && key < N_marks) L_key_mark[std::size_t(key)] = {mx, my, p};
}

void Netplot::Notes(juce::Graphics& g) {
  Tuning& t = tuning();
  const std::vector<Note>& notes = manager->lattice->L_notes;
  Ln_notes_min.clear(), Ln_notes_max.clear();
  int notes_drawn = 0;
  for (std::size_t n = 0; n < notes.size(); n++) {
    const Note& note = notes[n];
    Netplot_pos own{};
    std::copy_n(note.L_n.begin(), std::min<std::size_t>(note.L_n.size(), 8), own.begin());
    // m counts the notes on this node whatever their octave, this one included; i counts those
    // earlier in the list, and d those earlier ones that also have the same octave exponent.
    // Padding to eight entries lets vectors of different lengths compare equal.
    int m = 1, i = 0, d = 0;
    for (std::size_t o = 0; o < notes.size(); o++) {
      if (o == n) continue;
      Netplot_pos other{};
      std::copy_n(notes[o].L_n.begin(), std::min<std::size_t>(notes[o].L_n.size(), 8), other.begin());
      if (!std::equal(own.begin() + 1, own.end(), other.begin() + 1)) continue;
      m++;
      if (o < n) {
        i++;
        if (other == own) d++;
      }
    }
    const Netplot_pos L = View_pos(note.L_n);
    double x, y, s;
    if (!Drawable(L, x, y, s)) continue;
    // The result is not needed: the call only ensures that Paths finds this position, whether or
    // not a key placed it first.
    Place(x, y, L);
    if (notes_drawn++ == 0) {
      Assign(Ln_notes_min, L);
      Assign(Ln_notes_max, L);
    } else {
      Widen(Ln_notes_min, Ln_notes_max, L);
    }
    const char* name = ::Notes[std::size_t(Pitch_class(note.key_in))];
    Label(L_note_labels, x, y, name, Has_high_prime(L) ? 0.6 * 0.05 * s : 0.05 * s, note.col, L[3]);
    // own is still relative to the lattice reference, so all zeros means the note sits on the
    // reference itself, octave included; it gets a thicker ring.
    const bool reference = std::all_of(own.begin(), own.end(), [](int e) { return e == 0; });
    // Notes sharing a node split its ring into equal arcs: with m = 3 and i = 1, from 2.09 to 4.19
    // radians. A lone note spans 2 pi, a full circle.
    Circle(L_circles, x, y, R2 * s, note.col, reference ? 5 : 3, 0, L[3], i * two_pi / m, (i + 1) * two_pi / m);
    double mx, my;
    // Notes at the same position and octave would hide each other's marker, so each moves right by
    // one diameter per earlier twin: d = 2 with radius 0.015 gives 0.06.
    if (Ring(int(std::trunc(note.pitch_n / 12)), x, y, s, mx, my))
      Circle(L_circles, mx + 2 * d * radius_oct, my, radius_oct, note.col, 3, 0, L[3]);
    // A negative pitch_in draws no line. An input 0.4 above pitch_n gives u = 0.12, between the
    // middle and right ticks of the audio gauge.
    if (note.pitch_in >= 0) {
      TLine l;
      const double u = 0.1 + (note.pitch_in - note.pitch_n) / 20;
      l.x1 = l.x2 = World_x(u), l.y1 = World_y(y_gauge), l.y2 = World_y(y_gauge + 0.05);
      l.colour = U(note.col), l.style = 2, l.width = 5;
      l.Draw(canvas, g);
    }
    // With temperament 0 the key may now be given another pitch than the one this note holds; a
    // gap above 0.01 adds a second name above the node.
    if (t.temperament == 0 && std::abs(t.Choose_pitch(note.key_in, t.N_keys) - note.pitch_n) > 0.01)
      Label(L_note_labels, x, y + 0.4, name, 0.05, note.col, L[3]);
  }
}

void Netplot::Needle(juce::Graphics& g) {
  const Tuning& t = tuning();
  const double X0 = manager->lattice->X0;
  // P and K must be chosen by the same condition, since the needle shows their difference: P - K =
  // 0.5 gives u = 0.525, halfway between ticks 6 and 7.
  const double P = t.temperament != 0 ? Pitch_x(t.L_shift) + X0 : Pitch_x(manager->lattice->Ln_min) + X0;
  const int K = t.temperament != 0 ? t.key_ref : t.key_n_ref.load();
  TLine l;
  const double u = 0.5 + (P - K) / 20;
  l.x1 = l.x2 = World_x(u), l.y1 = World_y(y_gauge), l.y2 = World_y(y_gauge + 0.05);
  l.colour = 0xffff0000, l.style = 1, l.width = 5;
  l.Draw(canvas, g);
}

void Netplot::Paths() {
  visited_work.clear();
  edges_work.clear();
  // Nodes already queued count as visited, so no plain node is put over them.
  for (const Placed& p : L_placed) visited_work.push_back(p.L);
  auto same_mod_0 = [](const Netplot_pos& a, const Netplot_pos& b) {
    return std::equal(a.begin() + 1, a.end(), b.begin() + 1);
  };
  for (std::size_t n = 0; n < L_placed.size(); n++) {
    const Netplot_pos P = L_placed[n].L;
    path_work.clear();
    path_work.push_back(P);
    Netplot_pos q = P;
    // Exponents are brought to 0 one unit at a time, from 19 down to 3. A node at 3^2 * 5 first
    // drops the 5, then goes through 3^1 to the origin. Exponent 0 is left alone and ignored in
    // comparisons.
    for (int j = 7; j >= 1; j--) {
      const std::size_t e = std::size_t(j);
      while (q[e] != 0) {
        q[e] += q[e] > 0 ? -1 : 1;
        path_work.push_back(q);
      }
    }
    for (std::size_t k = 1; k < path_work.size(); k++) {
      const Netplot_pos& A = path_work[k];
      const Netplot_pos& B = path_work[k - 1];
      // Paths merge on their way to the origin. An edge is recorded even when it is not drawn, and
      // met again it is skipped, as drawing a translucent line twice would darken or brighten it.
      bool seen = false;
      for (const auto& edge : edges_work)
        if ((same_mod_0(edge.first, A) && same_mod_0(edge.second, B)) ||
            (same_mod_0(edge.first, B) && same_mod_0(edge.second, A))) {
          seen = true;
          break;
        }
      if (seen) continue;
      edges_work.push_back({A, B});
      double xa, ya, sa, xb, yb, sb;
      const bool a_ok = Drawable(A, xa, ya, sa), b_ok = Drawable(B, xb, yb, sb);
      if (a_ok && b_ok && !Has_high_prime(A) && !Has_high_prime(B)) {
        TLine l;
        // Only the stretch from 20 to 80 percent is drawn, leaving a gap around both nodes; the
        // line goes into the layer of the nearer end.
        l.x1 = xa + 0.2 * (xb - xa), l.y1 = ya + 0.2 * (yb - ya);
        l.x2 = xa + 0.8 * (xb - xa), l.y2 = ya + 0.8 * (yb - ya);
        l.colour = U(C_l), l.style = 1, l.width = 2;
        L_lines.push_back({l, std::max(A[3], B[3])});
      }
      // Only B, the outer end, is considered, because A becomes B on the next edge. The origin is
      // never B, so it has a node only if one was placed there.
      bool visited = false;
      for (const Netplot_pos& v : visited_work)
        if (same_mod_0(v, B)) {
          visited = true;
          break;
        }
      if (visited) continue;
      visited_work.push_back(B);
      if (b_ok) Circle(L_circles, xb, yb, R2 * sb, C_ann2, 2, C_ann3, B[3]);
    }
  }
}

void Netplot::Draw_layers(juce::Graphics& g) {
  // Within a layer, later lists cover earlier ones. Note names come before circles, so where a
  // key's opaque disc lies on the same point it hides the note's name and the key's name is
  // painted on top.
  for (int layer = z_min; layer <= z_max; layer++) {
    for (auto& e : L_forest)
      if (e.layer == layer) e.item.Draw(canvas, g);
    for (auto& e : L_note_labels)
      if (e.layer == layer) e.item.Draw(canvas, g);
    for (auto& e : L_lines)
      if (e.layer == layer) e.item.Draw(canvas, g);
    for (auto& e : L_circles)
      if (e.layer == layer) e.item.Draw(canvas, g);
    for (auto& e : L_key_labels)
      if (e.layer == layer) e.item.Draw(canvas, g);
    for (const Hover_dot& h : L_hover) {
      if (h.layer != layer) continue;
      int px, py;
      // The dot's size is in pixels, independent of depth and range; a centre with no pixel is
      // skipped.
      if (!Pixel_of(canvas, h.x, h.y, px, py)) continue;
      g.setColour(juce::Colour(U(h.colour)));
      g.fillEllipse(float(px) - h.size / 2.0f, float(py) - h.size / 2.0f, float(h.size), float(h.size));
    }
  }
}
