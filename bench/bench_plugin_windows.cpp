// The floating windows' paints into a 600 x 600 image with the software renderer, as each heartbeat tick
// repaints them: the slider plot with a full 40-second trail, the correlation window on a short and a long
// block, the Fourier series of a long period, and a whole tick with all nine windows open and 16 notes
// sounding. The lattice lock's part of the grid paint is timed on its own, with its allocations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "../tests/pitch/pitch_signals.h"
#include "../tests/support/x_errors.h"
#include "alloc_counter.h"
#include "display/pitch_analysis.h"
#include "display/routing_grid.h"
#include "gui/com.h"
#include "gui/windows/floating_window.h"
#include "processor/PluginProcessor.h"
#include "processor/pitch.h"

namespace {

constexpr int size = 600;

juce::Image Canvas_image() { return juce::Image(juce::Image::ARGB, size, size, true, juce::SoftwareImageType()); }

std::vector<double> Tone(double f, double rate, int n) {
  const std::vector<float> x = pitch_signals::Tone(f, rate, n, 4, 0.3);
  return std::vector<double>(x.begin(), x.end());
}

void BM_Window_slider_trail_1600(benchmark::State& state) {
  Pitch pitch(0);
  pitch.opt_slide_flute = 1, pitch.period = 100, pitch.pitch_low = 70.5, pitch.pitch_high = 73.2;
  pitch.pitch_flute = 66, pitch.pitch_detected = 66.2;
  for (int i = 0; i < 1600; ++i) pitch.trail.push_back({i * 0.025, std::fmod(i * 0.37, 12.0) - 6, 0x7f859900, 4});
  pitch.t_trail = 0;
  juce::Image image = Canvas_image();
  TCanvas canvas;
  for (auto _ : state) {
    juce::Graphics g(image);
    Paint_slider(pitch, canvas, g, size, size, 20.0);
    pitch.trail.resize(1600);  // the same 1600 points at every paint
    pitch.t_trail = 0;
  }
}
BENCHMARK(BM_Window_slider_trail_1600)->Unit(benchmark::kMillisecond);

void BM_Window_correlation(benchmark::State& state) {
  Pitch pitch(0);
  pitch.fs = 44100;
  pitch.L_signal = Tone(440, 44100, int(state.range(0)));
  pitch.period = 100.227, pitch.d_min = 0.05;
  pitch.opt_variable_steps = int(state.range(1));
  juce::Image image = Canvas_image();
  TCanvas canvas;
  for (auto _ : state) {
    juce::Graphics g(image);
    Paint_correlation(pitch, canvas, g, size, size);
  }
}
BENCHMARK(BM_Window_correlation)->Args({512, 1})->Args({7680, 0})->Unit(benchmark::kMillisecond);

void BM_Window_Fourier_100_of_3840(benchmark::State& state) {
  Pitch pitch(0);
  pitch.fs = 44100;
  pitch.L_signal = Tone(44100.0 / 3840, 44100, 7680);
  pitch.period = 3840, pitch.n_harmonics = 100;
  juce::Image image = Canvas_image();
  TCanvas canvas;
  for (auto _ : state) {
    juce::Graphics g(image);
    Paint_Fourier(pitch, canvas, g, size, size);
  }
}
BENCHMARK(BM_Window_Fourier_100_of_3840)->Unit(benchmark::kMillisecond);

// The grid paint's only work under mtx_lirvane, with 16 instances: the colours copied, nothing allocated.
void BM_Window_grid_colours_under_lattice_lock(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    std::vector<std::unique_ptr<Processor>> instances;
    for (int i = 0; i < 16; ++i) instances.push_back(std::make_unique<Processor>());
    std::vector<uint32_t> colours;
    Instance_colours(colours);  // warm-up: the list's capacity
    ALLOC_MARK();
    for (auto _ : state) {
      Instance_colours(colours);
      benchmark::DoNotOptimize(colours.data());
    }
    ALLOC_REPORT(state);
  }
}
BENCHMARK(BM_Window_grid_colours_under_lattice_lock)->Unit(benchmark::kMicrosecond);

// One heartbeat tick of an open editor with every window open and 16 notes sounding, then the nine
// windows painted as the tick asks. Needs a display for the windows on the desktop.
void BM_Window_tick_all_nine_open(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display for the desktop windows");
    return;
  }
  Tolerate_x_errors();  // a bare display has no window manager
  juce::ScopedJuceInitialiser_GUI runtime;
  {
    Processor p;
    p.setRateAndBufferSizeDetails(44100, 512);
    p.prepareToPlay(44100, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor(p.createEditor());
    Com& c = *p.p_com;
    c.Stop_heartbeat();
    juce::AudioBuffer<float> audio(2, 512);
    audio.clear();
    juce::MidiBuffer midi;
    for (int k = 0; k < 16; ++k) midi.addEvent(juce::MidiMessage::noteOn(1, 48 + 2 * k, juce::uint8(90)), 0);
    p.processBlock(audio, midi);
    p.pitch->L_signal = Tone(440, 44100, 2048);
    p.pitch->period = 100.227;
    for (int slot = 0; slot < N_window_slots; ++slot) {
      juce::Component** w = c.Window_member(slot);
      const bool plot = slot == Slot_Tunplot_Dessin || slot == Slot_Netplot_Dessin;
      // Every window on the desktop; the note views through their cycle to the external state.
      while (!*w || (plot && static_cast<Plot_canvas*>(*w)->display_state != 1)) c.Toggle_window(slot);
    }
    std::vector<juce::Image> images;
    for (int slot = 0; slot < N_window_slots; ++slot) images.push_back(Canvas_image());
    for (auto _ : state) {
      c.timerCallback(0);
      p.pitch->redraw = 1;
      for (int slot = 0; slot < N_window_slots; ++slot) {
        juce::Graphics g(images[std::size_t(slot)]);
        (*c.Window_member(slot))->paintEntireComponent(g, false);
      }
    }
    editor.reset();
    p.releaseResources();
  }
}
BENCHMARK(BM_Window_tick_all_nine_open)->Unit(benchmark::kMillisecond);

}  // namespace
