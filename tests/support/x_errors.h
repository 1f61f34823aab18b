#pragma once
// A JUCE program that is not a standalone application keeps Xlib's default error handler, which exits on
// the first X error; a bare Xvfb without a window manager gives some (no WM_STATE atom). Tests only need
// their windows to draw, so such errors are ignored.
#include <dlfcn.h>

#include <cstdlib>

// LIRVANE_X_ERRORS_EXIT keeps Xlib's handler, as a console host has it, for the tests that show a plug-in
// never meets such an error.
inline void Tolerate_x_errors() {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("LIRVANE_X_ERRORS_EXIT") != nullptr) return;
  if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL)) {
    using Handler = int (*)(void*, void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetErrorHandler")))
      set([](void*, void*) { return 0; });
  }
}
