// The pitch view's pointer: the canvas's callbacks only store the position and a pending event; the
// paint's pointer step takes every decision (hover, pick of the edited position, clicks, the wheel).
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include <juce_gui_basics/juce_gui_basics.h>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "display/tunplot_geometry.h"
#include "display/view_pointer.h"
#include "gui/com.h"
#include "processor/manager.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {
// Shows a state the model has already taken. Without a notification the button's listeners are not
// called, so they cannot act on the change a second time.
void Toggle(juce::Button* b, bool on) {
  if (b) b->setToggleState(on, juce::dontSendNotification);
}
// The lattice view repaints on its next tick.
void Mark(Netplot* np) {
  if (np) np->changed = 1;
}
}  // namespace

bool Tunplot::Mouse_down(float x, float y, bool right_button) {
  return Pointer_down(*this, x, y, right_button, [this] { Right_press(); });
}

bool Tunplot::Mouse_up(float x, float y) { return Pointer_up(*this, x, y); }
bool Tunplot::Mouse_move(float x, float y) { return Pointer_move(*this, x, y); }

// Pixel -1 marks a pointer outside and sends the next Pointer_step to Pointer_outside. That branch
// does not touch the lattice view's hover, so it is cleared here.
bool Tunplot::Mouse_exit() {
  if (opt_show_mouse == 0) return false;
  mouse_px = mouse_py = -1;
  if (manager && manager->netplot) {
    manager->netplot->key_hover = -1;
    Mark(manager->netplot);
  }
  return true;
}

bool Tunplot::Mouse_wheel(float delta_y) { return Pointer_wheel(*this, delta_y); }

// Acts at once in the mouse callback instead of waiting for the paint. Temperament editing takes
// the press first and flips freeze_mode; otherwise edit_forest flips, provided Access_granted
// allows it. The flip 1 - x relies on both flags holding only 0 or 1.
void Tunplot::Right_press() {
  Tuning& t = *manager->tuning;
  if (t.Edit_Temperament == 1) {
    t.freeze_mode = 1 - t.freeze_mode;
    if (p_com) Toggle(p_com->Tuning_freeze_mode, t.freeze_mode != 0);
    changed = 1;
  } else if (t.Access_granted()) {
    edit_forest = 1 - edit_forest;
    if (p_com) Toggle(p_com->Tunplot_edit_forest, edit_forest != 0);
    af_edit_forest();
    changed = 1;
    std::cout << "pp->edit_forest=" << edit_forest << std::endl;
  }
}

// Brings the settings that depend on edit_forest into line, so it must run after the flag has
// changed. Switching on raises width_forest to at least 2 (1 becomes 2, 5 stays 5), turns the
// staff off and shows the lattice's forest. Switching off sets width_forest to 1 whatever it was,
// hides that forest and leaves the staff as it is.
void Tunplot::af_edit_forest() {
  Netplot* np = manager ? manager->netplot : nullptr;
  if (edit_forest == 1) {
    if (width_forest <= 1) {
      width_forest = 2;
      if (p_com) p_com->Met_a_jour_Tunplot_width_forest();
      changed = 1;
    }
    if (opt_staff == 1) {
      opt_staff = 0;
      if (p_com) Toggle(p_com->Tunplot_opt_staff, false);
      changed = 1;
    }
    if (np && np->opt_forest == 0) {
      np->opt_forest = 1;
      if (p_com) Toggle(p_com->Netplot_opt_forest, true);
      Mark(np);
    }
  } else {
    width_forest = 1;
    if (p_com) p_com->Met_a_jour_Tunplot_width_forest();
    changed = 1;
    if (np && np->opt_forest == 1) {
      np->opt_forest = 0;
      if (p_com) Toggle(p_com->Netplot_opt_forest, false);
      Mark(np);
    }
  }
}

void Tunplot::Dot(juce::Graphics& g, double x, double y, int colour) {
  int px, py;
  if (!Pixel_of(canvas, x, y, px, py)) return;
  g.setColour(juce::Colour(uint32_t(colour)));
  g.fillEllipse(float(px - 8), float(py - 8), 16.0f, 16.0f);
}

void Tunplot::Pointer_outside(juce::Graphics& g) {
  const Tuning& t = *manager->tuning;
  const int colour = t.freeze_mode == 0 ? C_E_freeze : C_E_follow;
  // Temperament editing places the edited position in the row of keys 60..71, whatever its octave.
  const double x = Col(t.pitch_E_n), y = 5 + t.E_h;
  if (key_hover >= 0) {
    if (t.Edit_Temperament == 0 && key_hover < N_keys_stored) {
      const Key_pitch& kp = L_key_pitch[std::size_t(key_hover)];
      TLine l;
      l.x1 = l.x2 = Col(kp.pitch);
      l.y1 = kp.row;
      // The last velocity is drawn as a fraction of the row: 127 reaches the next row, 64 about
      // half way.
      l.y2 = kp.row + t.vel_last / 127.0;
      l.colour = uint32_t(C_hover), l.style = 1, l.width = 4;
      l.Draw(canvas, g);
    }
    if ((t.Edit_Temperament == 1 || edit_forest == 1) && t.pitch_E_n > 0) Dot(g, x, y, colour);
  } else if (t.Edit_Temperament == 1) {
    Dot(g, x, y, colour);
  }
}

// Works through the stored pointer state in an order that matters: the nearest key, then the
// candidate pick that moves the edited position, then the drawing, then the pending press or
// release, which needs both results, and last the sounding note under the pointer and the wheel.
void Tunplot::Pointer_step(juce::Graphics& g) {
  if (mouse_px < 0 || mouse_py < 0) {
    Pointer_outside(g);
    return;
  }
  // A canvas without size or range gives no world position: nothing to point at.
  if (!std::isfinite(mouse_x) || !std::isfinite(mouse_y)) return;
  Tuning& t = *manager->tuning;
  Lirvane& lattice = *manager->lattice;
  Processor* processor = manager->processor;
  const bool editing = t.Edit_Temperament == 1 || edit_forest == 1;

  const double yc = std::min(double(o_max + 1), std::max(double(o_min), mouse_y));
  const int o = int(std::floor(yc));
  const double xc = std::min(11.0, std::max(0.0, mouse_x));
  // Height within the row sets the velocity: mouse_y 5.5 gives o = 5 and vel = 63. Anything under
  // 2 becomes 1, so a press is never queued with velocity 0.
  int vel = int((yc - o) * 127);
  if (vel < 2) vel = 1;
  const double target = 12.0 * o + xc;

  // Only keys whose stored row is the pointed one compete, so a retuned key is found where it is
  // drawn. d stays -1 when the row holds none, and the later steps test for that.
  int d = -1;
  double pd = 0, best_distance = 100;
  for (int k = std::max(0, 12 * o_min); k <= 12 * o_max + 11 && k < N_keys_stored; ++k) {
    const Key_pitch& kp = L_key_pitch[std::size_t(k)];
    const double distance = std::fabs(kp.pitch - target);
    if (kp.row == o && distance < best_distance) d = k, pd = kp.pitch, best_distance = distance;
  }
  if (Netplot* np = manager->netplot) {
    np->key_hover = d;
    Mark(np);
  }

  if (((t.Edit_Temperament == 1 && t.freeze_mode == 1) || edit_forest == 1) && d >= 0) {
    std::vector<int> L;
    double dis, lo, hi;
    int kind;
    L_candidates.clear();
    t.Choose_pitch(d, t.N_keys, L, dis, L_candidates, width_forest, lo, hi, kind);
    // N_res cuts the loop below short, so the order decides which candidates are weighed: those of
    // smallest dis. The stable sort keeps Choose_pitch's order among equals.
    std::stable_sort(L_candidates.begin(), L_candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.dis < b.dis; });
    double best = 100;
    int count = 0;
    // Points into L_candidates, so the list must not change before picked is read after the loop.
    const Candidate* picked = nullptr;
    for (const Candidate& cand : L_candidates) {
      int rc;
      if (!Row_of(cand.pitch, rc) || rc < o_min || rc > o_max) continue;
      // Folds the candidate into the pointed row, so that octaves do not count: with o = 5 a
      // candidate at 79 has column 7 and becomes 67. Target and q are then at most 12 apart, so
      // the starting best of 100 lets the first one in range win.
      const double q = Col(cand.pitch) + 12.0 * o;
      if (std::fabs(target - q) < best) {
        best = std::fabs(target - q);
        picked = &cand;
        t.pitch_E_n = q;
        t.E_h = Height(cand.dis);
      }
      if (count >= t.N_res) break;
      ++count;
    }
    // Without a candidate the edited position stays as it was.
    if (picked) t.E_n = picked->L_n + lattice.Ln_min;
  }
  if (editing) {
    t.Set_E_n();
    const int colour = edit_forest == 1 ? C_E_follow : t.freeze_mode == 0 ? C_E_freeze : C_E_follow;
    const double x = Col(t.pitch_E_n);
    // Taking the column off first leaves a whole number of octaves: 67 has x = 7, and 60 / 12
    // gives row 5, to which E_h adds the height.
    Dot(g, x, std::trunc((t.pitch_E_n - x) / 12.0) + t.E_h, colour);
    Mark(manager->netplot);
  } else {
    TLine l;
    l.x1 = l.x2 = Col(pd);
    l.y1 = o;
    l.y2 = o + vel / 127.0;
    l.colour = uint32_t(C_hover), l.style = 1, l.width = 4;
    l.Draw(canvas, g);
  }

  // One paint handles a press or a release, not both. When a quick click leaves both waiting, the
  // press goes first and the release stays pending for a later paint, so a note is not ended
  // before it starts.
  if (click_pending == 1) {
    click_pending = 0;
    if (processor) {
      if (editing)
        Queue_edit_press(*processor, t.E_n, vel, edit_press, L_midi, mtx_midi);
      else if (d >= 0)
        Queue_key_click(*processor, d, vel, L_midi, mtx_midi);
    }
  } else if (release_pending == 1 && (t.Edit_Temperament == 1 || edit_press.key >= 0)) {
    // The release ends the note its press started, under the identity that press gave it.
    if (processor) Queue_edit_release(*processor, edit_press, L_midi, mtx_midi);
    release_pending = 0;
  }

  const Note* hovered = nullptr;
  for (const Note& note : lattice.L_notes)
    if (note.ch_in == t.ch_in && std::fabs(pd - note.pitch_n) < 0.001) {
      hovered = &note;
      break;
    }
  // The hovered note's velocity becomes vel_last, which Pointer_outside uses for the length of its
  // line.
  if (hovered) {
    t.vel_last = hovered->vel;
    manager->changed = 1;
    if (opt_display_note_properties == 1) {
      std::ostringstream s;
      s << "note: ch_in=" << hovered->ch_in << " key_in=" << hovered->key_in << " vel=" << hovered->vel
        << " x_in=" << hovered->pitch_in << "  x_n=" << hovered->pitch_n << "  x_out=" << hovered->pitch_out
        << " key_n=" << hovered->key_n << " ch_out=" << hovered->ch_out << " key_out=" << hovered->key_out << "\n";
      TLatex text;
      text.x = canvas.x_min + 0.1 * (canvas.x_max - canvas.x_min);
      text.y = canvas.y_min + 0.01 * (canvas.y_max - canvas.y_min);
      text.text = s.str();
      text.size = 0.01;
      text.colour = uint32_t(hovered->col);
      text.align = 11;
      text.Draw(canvas, g);
    }
    // A wheel step goes to the hovered note if there is one, otherwise to vel_last. Both branches
    // reset it to 0, so one step is applied once and not again at every repaint.
    if (wheel != 0) {
      Queue_note_velocity(*hovered, wheel, L_midi, mtx_midi);
      wheel = 0;
    }
  } else if (wheel != 0) {
    t.vel_last = Wheel_intensity(t.vel_last, wheel);
    wheel = 0;
    manager->changed = 1;
  }
}
