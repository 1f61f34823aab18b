// The host-test program: JUCE's GUI runtime around GoogleTest, so editors can be opened under Xvfb.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace {
// Without a window manager, JUCE's console hosts meet X errors (no WM_STATE atom) that Xlib's default handler
// turns into an exit. The tests only need the windows to draw, so such errors are ignored.
void tolerate_x_errors() {
  if (std::getenv("DISPLAY") == nullptr) return;
  if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL)) {
    using Handler = int (*)(void*, void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetErrorHandler")))
      set([](void*, void*) { return 0; });
  }
}
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tolerate_x_errors();
  juce::ScopedJuceInitialiser_GUI juce_runtime;
  return RUN_ALL_TESTS();
}
