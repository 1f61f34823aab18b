#pragma once
// What both views' mouse callbacks do with an event: store the pointer and the pending event for the
// next paint, which takes every decision, and say whether to ask for a repaint. A view has the pointer
// fields (mouse_px, mouse_py, mouse_x, mouse_y, click_pending, release_pending, wheel, right_click),
// opt_show_mouse and its canvas. Message thread only.
#include <cmath>

// The pointer in pixels, rounded halves to even, and in the world of the last paint.
template <class View>
void Pointer_store(View& v, float px, float py) {
  v.mouse_px = int(std::nearbyint(px));
  v.mouse_py = int(std::nearbyint(py));
  const double W = v.canvas.width > 0 ? v.canvas.width : 1, H = v.canvas.height > 0 ? v.canvas.height : 1;
  v.mouse_x = v.canvas.x_min + (v.canvas.x_max - v.canvas.x_min) * v.mouse_px / W;
  v.mouse_y = v.canvas.y_min + (v.canvas.y_max - v.canvas.y_min) * (H - v.mouse_py) / H;
}

// A right press runs `right_press` and asks for no repaint; a press while one waits is lost.
template <class View, class Right_press>
bool Pointer_down(View& v, float px, float py, bool right_button, Right_press right_press) {
  if (v.opt_show_mouse == 0) return false;
  if (right_button) {
    v.right_click = 1;
    right_press();
    return false;
  }
  if (v.click_pending == 1) return false;
  Pointer_store(v, px, py);
  v.click_pending = 1;
  return true;
}

// The release of a right press stores nothing; a release while one waits is lost.
template <class View>
bool Pointer_up(View& v, float px, float py) {
  if (v.opt_show_mouse == 0 || v.release_pending == 1) return false;
  if (v.right_click == 1) {
    v.right_click = 0;
    return false;
  }
  Pointer_store(v, px, py);
  v.release_pending = 1;
  return true;
}

template <class View>
bool Pointer_move(View& v, float px, float py) {
  if (v.opt_show_mouse == 0) return false;
  Pointer_store(v, px, py);
  return true;
}

// The wheel's direction waits for a paint with the pointer inside, whatever opt_show_mouse says.
template <class View>
bool Pointer_wheel(View& v, float delta_y) {
  if (delta_y > 0) v.wheel = 1;
  if (delta_y < 0) v.wheel = -1;
  return true;
}
