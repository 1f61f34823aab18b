// The pitch view's paint: grid, gauges, labels, keys with their forests and candidate windows, then the
// sounding notes; the pointer step follows (display/tunplot_pointer.cpp).
#include "display/tunplot.h"

#include <cmath>
#include <iostream>
#include <string>

#include <juce_graphics/juce_graphics.h>

#include "display/tunplot_geometry.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

// 1 where a semitone is written as a flat of the next staff step.
constexpr int L_alter[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
const char* const Layout_name[5] = {"12 keys/oct.", "6 keys/oct.", "4 keys/oct.", "3,6,12 keys/oct.",
                                    "4,7,12 keys/oct."};

uint32_t U(int argb) { return uint32_t(argb); }

bool Is_reference(const std::vector<int>& L) {
  for (int e : L)
    if (e != 0) return false;
  return true;
}

// Missing entries count as 0, so {1} and {1, 0} are the same position.
bool Same_position(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if ((i < a.size() ? a[i] : 0) != (i < b.size() ? b[i] : 0)) return false;
  return true;
}

// Keys that a layout leaves out: 6 keys per octave keep C D E F G A, 4 keep C E G A.
bool Skipped(int layout, int key) {
  // A set bit n leaves out pitch class n: 0xD4A has bits 1, 3, 6, 8, 10 and 11, so key 61 (class
  // 1) is dropped in layout 1. Layout values other than 1 and 2 drop nothing.
  const int bit = 1 << Pitch_class(key);
  return (layout == 1 && (0xD4A & bit)) || (layout == 2 && (0xD6E & bit));
}

// Binds the draw primitives to one paint. It holds references, so it must not outlive Dessin, and
// X and Y follow the canvas ranges as they stand at the call: set those first.
struct Painter {
  Tunplot& v;
  juce::Graphics& g;
  TCanvas& c;

  void Line(double x1, double y1, double x2, double y2, int colour, int width = 1, int style = 1) {
    TLine l;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    l.colour = U(colour), l.style = style, l.width = width;
    l.Draw(c, g);
  }
  void Text(double x, double y, const std::string& text, double size, int colour, int align = 11) {
    TLatex t;
    t.x = x, t.y = y, t.text = text, t.size = size, t.colour = U(colour), t.align = align;
    t.Draw(c, g);
  }
  void Box(double x1, double y1, double x2, double y2, int line, int fill) {
    TPave p;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    p.line_colour = U(line), p.fill_colour = U(fill);
    p.Draw(c, g);
  }
  void Head(double x, double y, bool big, int line, int fill) {
    TEllipse e;
    e.x = x, e.y = y;
    e.r1 = big ? 0.17 : 0.15;
    e.r2 = big ? 0.08 : 0.05;
    e.line_colour = U(line), e.fill_colour = U(fill), e.width = 1;
    e.Draw(c, g);
  }
  // World x and y at fractions a, b of the view.
  double X(double a) const { return c.x_min + a * (c.x_max - c.x_min); }
  double Y(double b) const { return c.y_min + b * (c.y_max - c.y_min); }

  // A key or note head on the staff, with its ledger line (a C) and its flat.
  void Staff_head(double pitch, bool big, int line, int fill, int ledger, int flat) {
    const double x = Col(pitch), y = Staff_y(pitch);
    Head(x, y, big, line, fill);
    const int s = Staff_semitone(pitch);
    // The head is already drawn; a negative semitone must not reach the L_alter lookup.
    if (s < 0) return;
    if (s == 0) Line(x - 0.2, y, x + 0.2, y, ledger);
    if (L_alter[s] == 1) Text(x - 0.4, y - 0.05, "b", 0.03, flat);
  }

  void Gauge(double a, const char* name, int value, int colour) {
    Box(X(a), Y(0.94), X(a + 0.1), Y(0.96), v.C_gauge, 0);
    // 127 fills the frame's tenth of the width, 64 about half of it. Marker uses the same scale,
    // so thresholds line up with the bar.
    Box(X(a), Y(0.94), X(a + 0.1 * value / 127.0), Y(0.96), int(0xffffff00), colour);
    Text(X(a), Y(0.98), name, 0.03, colour, 22);
  }
  void Marker(double a, int value, int colour) {
    const double x = X(a + 0.1 * value / 127.0);
    Line(x, Y(0.94), x, Y(0.96), colour);
  }
};

std::string Fraction(const std::vector<int>& L) {
  const AB f = Convert_Ln_to_AB(L);
  return std::to_string(f.a) + "/" + std::to_string(f.b);
}

}  // namespace

double Tunplot::Height(double dis) const {
  const std::size_t notes = manager && manager->lattice ? manager->lattice->L_notes.size() : 0;
  // Counts as 1 when no note sounds, which avoids a division by zero. With coef 10 and two notes,
  // a dissonance of 4 gives 1 - 4 / 20 = 0.8, and 30 gives -0.5, which is raised to h_min.
  const double n = notes ? double(notes) : 1.0;
  const double v = 1.0 - dis / (n * coef);
  if (v < h_min) return std::min(0.9, h_min);
  if (v > 0.9) return 0.9;
  return v;  // NaN (a coef of 0 with no dissonance) passes on, and the primitive that gets it draws nothing
}

void Tunplot::af_changes() {
  if (verbose) std::cout << "Tunplot::af_changes()" << std::endl;
  changed = 1;
}

void Tunplot::Dessin(juce::Graphics& g, int x, int y, int width, int height) {
  canvas.x = x, canvas.y = y, canvas.width = width, canvas.height = height;
  g.fillAll(juce::Colour(U(C_bg)));
  Tuning& t = *manager->tuning;
  Lirvane& lattice = *manager->lattice;
  Painter P{*this, g, canvas};
  TCanvas& c = canvas;
  c.x_min = -1, c.x_max = 13;
  // The space above the top octave holds the note names and gauges: octaves 3 to 4 give 2.7..6.1,
  // so the gauges at 0.94 start near 5.9, over the grid's end at 5. The ranges must be set before
  // the first use of P.X and P.Y.
  c.y_min = o_min - 0.3, c.y_max = o_max + 2.1;

  for (int i = 0; i <= 12; ++i) P.Line(i, o_min, i, o_max + 1, C_equal, width_equal, 3);
  if (width_equal > 0)
    for (int i = 0; i < 12; ++i) P.Text(i, o_max + 1, Notes[std::size_t(i)], 0.03, C_equal);
  for (int j = o_min; j <= o_max; ++j) {
    if (opt_staff == 1)
      for (int l = 0; l < 5; ++l) P.Line(0, j + 0.1 * l, 12, j + 0.1 * l, C_staff);
    else if (opt_staff == 0)
      P.Line(0, j, 12, j, C_oct);
  }

  P.Gauge(0.65, "Intensity", t.vel_last, C_intensity);
  if (t.vel_note >= 0) P.Marker(0.65, t.vel_note, C_intensity);
  P.Gauge(0.85, "Crunch", t.bite_value, C_crunch);
  P.Marker(0.85, t.bite_threshold1, C_crunch);
  P.Marker(0.85, t.bite_threshold2, C_crunch);
  if (external) P.Box(P.X(0.01), P.Y(0.96), P.X(0.04), P.Y(0.99), int(0xffffff00), t.col);
  if (t.hold == 1) P.Text(P.X(0.05), P.Y(0.97), "Hold", 0.02, t.col);
  if (t.leader == 1) P.Text(P.X(0.05), P.Y(0.95), "Leader", 0.02, t.col);
  if (t.Edit_Temperament == 1 && manager->tick % 2 == 0) {
    if (t.freeze_mode != 0)
      P.Text(P.X(0.05), P.Y(0.92), "Mode Edit", 0.02, C_E_follow);
    else
      P.Text(P.X(0.05), P.Y(0.92), "Mode Edit, freeze", 0.02, C_E_freeze);
  }
  std::string title;
  if (t.temperament >= 0 && std::size_t(t.temperament) < t.L_temperaments_name.size())
    title = t.L_temperaments_name[std::size_t(t.temperament)];
  title += " temperament, ";
  if (t.temperament == 0 && t.N_keys >= 0 && t.N_keys <= 4) title += Layout_name[t.N_keys];
  P.Text(P.X(0.2), P.Y(0.97), title, 0.02, C_text);
  for (int j = o_min; j <= o_max; ++j) P.Text(-0.9, j + 0.1, std::to_string(j) + ":", 0.04, C_text);

  // Ln_min is taken off so that the shift can be compared with key and note positions in
  // bar_width.
  const std::vector<int> shift = t.L_shift - lattice.Ln_min;
  const bool fixed = t.temperament != 0;
  auto in_range = [&](double p) {
    int r;
    return Row_of(p, r) && r >= o_min && r <= o_max;
  };
  // In a temperament above 0 the shifted position stands out with width_min + 3; otherwise a
  // reference position gets width_min and the others width_temp: 11, 8 and 5 with the default
  // widths.
  auto bar_width = [&](const std::vector<int>& L) {
    if (t.temperament > 0 && Same_position(L, shift)) return width_min + 3;
    return Is_reference(L) ? width_min : width_temp;
  };

  std::vector<int> position;
  for (int k = 12 * o_min; k <= 12 * o_max + 11; ++k) {
    if (Skipped(t.N_keys, k)) continue;
    double p, d, lo = 0, hi = 0;
    int kind = 0;
    L_candidates.clear();
    if (fixed) {
      double unused;
      // A fixed temperament decides pitch and position by itself. Choose_pitch is then called for
      // the forest alone, with its position and dissonance sent to throwaway variables so that p
      // and d stay those of the temperament.
      p = t.Get_pitch(k, position, unused);
      d = lattice.Dis_A(position);
      if (width_forest != 0) {
        std::vector<int> L;
        double dd;
        t.Choose_pitch(k, t.N_keys, L, dd, L_candidates, width_forest, lo, hi, kind);
      }
    } else {
      p = t.Choose_pitch(k, t.N_keys, position, d, L_candidates, width_forest, lo, hi, kind);
    }
    int row;
    // The row comes from the pitch, not from the key number, so a key near the edge can fall
    // outside the rows shown.
    if (!Row_of(p, row) || row < o_min || row > o_max) continue;
    const double x = Col(p);
    if (opt_staff != 0) {
      P.Staff_head(p, Is_reference(position), C_head, C_head_fill, C_ledger, C_text);
      if (opt_label_frac == 1) P.Text(x + 0.3, Floor_div12(k) - 0.4, Fraction(position), 0.02, C_text);
    } else {
      // Candidates go first so that the key's own bar lies over them; one near an octave boundary
      // may belong to another row.
      if (width_forest != 0)
        for (const Candidate& cand : L_candidates) {
          int rc;
          if (!Row_of(cand.pitch, rc) || rc < o_min || rc > o_max) continue;
          const double xc = Col(cand.pitch);
          P.Line(xc, rc, xc, rc + Height(cand.dis), C_forest, width_forest);
        }
      P.Line(x, row, x, row + Height(d), C_key, bar_width(position));
      P.Text(x + 0.1, row + 0.5, Notes[std::size_t(Pitch_class(k))], 0.03, C_key);
      if (opt_label_frac == 1) P.Text(x + 0.3, row + 0.7, Fraction(position), 0.02, C_key);
      if (width_interv > 0 && !fixed && std::isfinite(lo) && std::isfinite(hi)) {
        const double start = Col(lo) + 0.05;
        // The window's width folded into one octave. For lo 58 and hi 61, starting at column 10,
        // the span is 3: the first piece is clipped at 12 and the second runs from 0 to 0.95 one
        // row up.
        const double span = (hi - lo) - 12.0 * std::floor((hi - lo) / 12.0);
        const double end = Col(lo) + span - 0.05;
        const double yw = std::floor(lo / 12.0) - 0.05 * (kind - 1);
        const int colour = kind == 2 ? C_interv2 : kind == 3 ? C_interv3 : C_interv1;
        P.Line(std::max(start, 0.0), yw, std::min(end, 12.0), yw, colour, width_interv);
        if (Col(lo) + span > 12)
          P.Line(std::max(start - 12, 0.0), yw + 1, std::min(end - 12, 12.0), yw + 1, colour, width_interv);
      }
    }
    // With o_max at 10, k runs to 131, past the 127 entries, so the upper bound is needed.
    if (k >= 0 && k < N_keys_stored) L_key_pitch[std::size_t(k)] = {p, row};
  }

  const std::vector<Note>& notes = lattice.L_notes;
  const Pitch* pitch = manager->pitch;
  for (std::size_t a = 0; a < notes.size(); ++a) {
    const Note& note = notes[a];
    // m counts the notes at this position, this one included, so it is at least 1; i is this
    // note's rank among them. Two notes sharing a height of 0.8 take 0..0.4 and 0.4..0.8, so both
    // remain visible.
    int m = 0, i = 0;
    for (std::size_t b = 0; b < notes.size(); ++b)
      if (Same_position(notes[b].L_n, note.L_n)) {
        ++m;
        if (b < a) ++i;
      }
    const double pn = note.pitch_n;
    const int col = note.col;
    int row;
    if (!Row_of(pn, row) || row < o_min || row > o_max) continue;
    if (opt_staff != 0) {
      if (note.pitch_in >= 0) P.Head(Col(note.pitch_in), Staff_y(note.pitch_in), false, col, 0);
      if (note.pitch_out >= 0) P.Head(Col(note.pitch_out), Staff_y(note.pitch_out), false, col, 0);
      P.Staff_head(pn, Is_reference(note.L_n), col, col, col, col);
    } else {
      const double seg = Height(note.dis) / m;
      const double low = i * seg, high = (i + 1) * seg;
      bool skip = false;
      // A side pitch outside the rows sets skip, and the rest of the note is then left undrawn,
      // its main bar and labels included.
      auto side_bar = [&](double ps, int style) {
        int rs;
        if (!Row_of(ps, rs) || rs < o_min || rs > o_max) {
          skip = true;
          return false;
        }
        P.Line(Col(ps), rs + low, Col(ps), rs + high, col, width_temp, style);
        return true;
      };
      // Order matters in this chain: side_bar draws the input bar as it is tested, and the slide
      // box depends on that bar having been drawn.
      if (note.pitch_in >= 0 && std::fabs(note.pitch_in - pn) > 0.01 && side_bar(note.pitch_in, 2) && pitch &&
          pitch->opt_slide_flute > 0 && pitch->pitch_low > 0) {
        int rl;
        if (Row_of(pitch->pitch_low, rl))
          P.Box(Col(pitch->pitch_low), rl, Col(pitch->pitch_low) + (pitch->pitch_high - pitch->pitch_low), rl + 1,
                int(0xffffff00), int(0x3f859900));
      }
      if (skip) continue;
      if (note.pitch_out >= 0 && std::fabs(note.pitch_out - pn) > 0.01) side_bar(note.pitch_out, 3);
      if (skip) continue;
      P.Line(Col(pn), row + low, Col(pn), row + high, col, bar_width(note.L_n));
      // Channels are shown from 1: ch_in 0 reads 1, or 1L for a lead note.
      if (opt_display_ch_in == 1)
        P.Text(Col(pn) - 0.4, row + high - 0.1, std::to_string(note.ch_in + 1) + (note.lead == 1 ? "L" : ""), 0.03,
               col);
    }
    // When the key would now be given another pitch than the one sounding, its name is written by
    // the note to show which key it came from.
    if (!fixed && std::fabs(t.Choose_pitch(note.key_in, t.N_keys) - pn) > 0.01)
      P.Text(Col(pn) + 0.3, row + 0.4, Notes[std::size_t(Pitch_class(note.key_in))], 0.03, col, 22);
  }

  if (opt_show_mouse == 1) Pointer_step(g);
  // Cleared at the end, so a repaint requested on this view during the paint is absorbed.
  changed = 0;
}
