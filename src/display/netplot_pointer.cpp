// The lattice view's pointer step, taken by the paint: the hovered key (shown here and in the pitch view),
// the pick of the edited position among the forest, the clicks and releases into the view's MIDI list,
// the wheel on the hovered note or the instance's intensity, and the edited-position circle.
#include <cmath>
#include <limits>

#include "display/click_messages.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "display/view_pointer.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "tuning/divers.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

bool Netplot::Mouse_down(float px, float py, bool right_button) {
  // Freeze mode in temperament editing, else forest editing for the developer: the pitch view's switch
  // serves both views.
  return Pointer_down(*this, px, py, right_button, [this] {
    manager->tunplot->Right_press();
    if (tuning().Edit_Temperament == 1) changed = 1;
  });
}

bool Netplot::Mouse_up(float px, float py) { return Pointer_up(*this, px, py); }
bool Netplot::Mouse_move(float px, float py) { return Pointer_move(*this, px, py); }
bool Netplot::Mouse_wheel(float delta_y) { return Pointer_wheel(*this, delta_y); }

bool Netplot::Mouse_exit() {
  if (opt_show_mouse == 0) return false;
  mouse_px = mouse_py = -1;
  manager->tunplot->key_hover = -1;
  manager->tunplot->changed = 1;
  return true;
}

void Netplot::Pointer() {
  Tuning& t = tuning();
  const bool editing = t.Edit_Temperament == 1 || manager->tunplot->edit_forest == 1;
  if (mouse_px < 0 || mouse_py < 0) {
    // Outside: the key the pitch view designates, or the edited position; events wait for the pointer.
    if (!editing) {
      if (key_hover >= 0 && key_hover < N_marks) {
        const Key_mark& m = L_key_mark[std::size_t(key_hover)];
        L_hover.push_back({m.x, m.y, C_select, 8, Ln_keys_max.size() > 3 ? Ln_keys_max[3] : 0});
      }
    } else if (key_hover < 0 || !t.E_n.empty()) {
      Edited_circle();
    }
    return;
  }
  Pointer_inside();
}

void Netplot::Pointer_inside() {
  Tuning& t = tuning();
  Tunplot& tp = *manager->tunplot;
  const bool editing = t.Edit_Temperament == 1 || tp.edit_forest == 1;

  // Hover: the nearest marker of the octave range within 100 world units, the lowest key on ties.
  int h = -1;
  double best = 100, ph = 0;
  for (int k = std::max(0, 12 * o_min); k <= 12 * o_max + 11 && k < N_marks; k++) {
    const Key_mark& m = L_key_mark[std::size_t(k)];
    const double d = std::abs(mouse_x - m.x) + std::abs(mouse_y - m.y);
    if (d < best) best = d, h = k;
  }
  if (h >= 0) ph = L_key_mark[std::size_t(h)].pitch;
  tp.key_hover = h;
  tp.changed = 1;

  // Pick: the nearest forest candidate becomes the edited position (a lattice position again, through
  // the view's origin); without a pick the edited position stays.
  if ((t.Edit_Temperament == 1 && t.freeze_mode == 1) || tp.edit_forest == 1) {
    const Pick* pick = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (const Pick& p : L_picks) {
      const double d = std::abs(mouse_x - p.x) + std::abs(mouse_y - p.y);
      if (pick == nullptr || d < nearest) pick = &p, nearest = d;
    }
    if (pick) {
      t.E_n.assign(pick->L.begin(), pick->L.end());
      t.replace_key = pick->key;
      t.E_n = t.E_n + Origin();
      const double X0 = manager->lattice->X0;
      t.pitch_E_n = Pitch_x(t.E_n) + X0;
      if (!t.E_n.empty()) {
        while (t.pitch_E_n < 60) t.E_n[0] += 1, t.replace_key += 12, t.pitch_E_n += 12;
        while (t.pitch_E_n > 72) t.E_n[0] -= 1, t.replace_key -= 12, t.pitch_E_n -= 12;
      }
    }
  }

  Processor* processor = manager->processor;
  if (click_pending == 1) {
    click_pending = 0;
    if (processor && !editing && h >= 0) Queue_key_click(*processor, h, t.vel_last, L_midi, mtx_midi);
    if (processor && editing && !t.E_n.empty())
      Queue_edit_press(*processor, t.E_n, t.vel_last, edit_press, L_midi, mtx_midi);
  } else if (release_pending == 1 && (t.Edit_Temperament == 1 || edit_press.key >= 0)) {
    // The release ends the note the edit press started, under the identity it sounds with.
    if (processor) Queue_edit_release(*processor, edit_press, L_midi, mtx_midi);
    release_pending = 0;
  }

  if (!editing) {
    if (h >= 0) {
      const Key_mark& m = L_key_mark[std::size_t(h)];
      L_hover.push_back({m.x, m.y, C_select, 8, Ln_keys_max.size() > 3 ? Ln_keys_max[3] : 0});
    }
  } else if (!t.E_n.empty()) {
    t.Set_E_n();
    Edited_circle();
  }

  // The hovered note of this instance's channel takes the intensity; the wheel changes its velocity.
  if (h >= 0) {
    for (const Note& note : manager->lattice->L_notes) {
      if (note.ch_in != t.ch_in || std::abs(note.pitch_n - ph) >= 0.001) continue;
      t.vel_last = note.vel;
      manager->changed = 1;
      if (wheel != 0) {
        Queue_note_velocity(note, wheel, L_midi, mtx_midi);
        wheel = 0;
      }
      break;
    }
  }
  if (wheel != 0) {
    t.vel_last = Wheel_intensity(t.vel_last, wheel);
    wheel = 0;
    manager->changed = 1;
  }
}

void Netplot::Edited_circle() {
  Tuning& t = tuning();
  std::vector<int> v = t.E_n - Origin();
  Netplot_pos L{};
  std::copy_n(v.begin(), std::min<std::size_t>(v.size(), 8), L.begin());
  double x, y, s;
  if (!Drawable(L, x, y, s)) return;
  const bool follow = manager->tunplot->edit_forest == 1 || t.freeze_mode == 1;
  Circle(L_circles, x, y, R2 * s, follow ? C_E_follow : C_E_freeze, 4, 0, L[3]);
  Place(x, y, L);
  Widen(Ln_keys_min, Ln_keys_max, L);
}
