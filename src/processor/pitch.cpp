#include "processor/pitch.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "processor/message_storage.h"

using Clock = std::chrono::steady_clock;

Clock::time_point (*Pitch_clock)() = Clock::now;

Pitch::Pitch(int fp) : for_processor(fp) {
  std::fill(std::begin(dev_ring), std::end(dev_ring), -1.0);
  L_midi.reserve(64);
}

Pitch::~Pitch() { Close_serialport(); }

double Pitch::Lowest_frequency() const { return fmin >= fmin_lowest ? fmin : fmin_lowest; }

void Pitch::Prepare_to_play(double fs_host, int n_block_max) {
  if (!(fs_host > 0 && fs_host <= fs_highest) || n_block_max <= 0) return;
  // A window holds two periods of the lowest frequency, rounded up to whole blocks of any size up to n_block_max.
  const int window_max = int(2.0 * fs_host / fmin_lowest) + n_block_max + 1;
  const int M_max = FFT::Next_power_of_two(window_max);
  L_acc.reserve(window_max);
  L_signal.reserve(window_max);
  L_analysis.reserve(window_max);
  L_diff.reserve(window_max / 2);
  L_square.reserve(window_max + 1);
  L_spectrum.reserve(M_max);
  fft.Reserve(M_max);
}

double Pitch::correl2(const std::vector<double>& V, int itau, int iTmax) {
  if (iTmax < 1) return 0.0;
  if (itau < 0 || size_t(itau) + size_t(iTmax) > V.size()) {
    std::cout << "Pitch::correl2(), error: iTmax+itau > V.size()" << std::endl;
    return 1.0;
  }
  double sum = 0.0;
  for (int i = 0; i < iTmax; i++) {
    const double d = V[i] - V[i + itau];
    sum += d * d;
  }
  return sum;
}

// correl2(V, lag, n_first) for every lag below n_lags at once: the sum of squares of the two segments minus
// twice their cross-correlation, the latter by FFT. The first segment is V[0 .. n_first - 1] zero-padded, so
// the circular correlation of size M >= V.size() never wraps while n_first + n_lags - 1 <= V.size().
void Pitch::Difference(const std::vector<double>& V, int n_first, int n_lags, FFT& fft,
                       std::vector<std::complex<double>>& spectrum, std::vector<double>& square,
                       std::vector<double>& out) {
  const int W = int(V.size());
  const int M = FFT::Next_power_of_two(W);
  fft.Prepare(M);
  spectrum.assign(M, {0.0, 0.0});
  for (int i = 0; i < W; i++) spectrum[i] = {i < n_first ? V[i] : 0.0, V[i]};
  fft.Forward(spectrum.data());
  // Z = A + iX of two real signals: A_k = (Z_k + conj Z_-k) / 2, X_k = (Z_k - conj Z_-k) / 2i; keep conj(A_k) X_k.
  for (int k = 0; k <= M / 2; k++) {
    const int j = (M - k) % M;
    const std::complex<double> zk = spectrum[k], zj = std::conj(spectrum[j]);
    const std::complex<double> a = 0.5 * (zk + zj), x = std::complex<double>(0.0, -0.5) * (zk - zj);
    const std::complex<double> p = std::conj(a) * x;
    spectrum[k] = p;
    spectrum[j] = std::conj(p);  // the correlation is real
  }
  fft.Inverse(spectrum.data());
  square.resize(W + 1);
  square[0] = 0.0;
  for (int i = 0; i < W; i++) square[i + 1] = square[i] + V[i] * V[i];
  out.resize(n_lags);
  const double e_first = square[n_first];
  for (int lag = 0; lag < n_lags; lag++) {
    const double e_lag = square[lag + n_first] - square[lag];
    out[lag] = std::max(0.0, e_first + e_lag - 2.0 * spectrum[lag].real());
  }
}

void Pitch::Difference_function() { Difference(L_analysis, N_half, N_half, fft, L_spectrum, L_square, L_diff); }

void Pitch::Detect_pitch(const float* x, int n, double fs_host, int ch) {
  if (opt_detect_pitch != 1) return;
  if (n <= 0 || !(fs_host > 0 && fs_host <= fs_highest)) return;  // nothing to gather, or no usable rate
  // A new block size restarts the window even when n_block * K_blocks comes out the same: the blocks
  // gathered so far were placed at offsets of the old size.
  const bool new_block_size = n != n_block;
  fs = fs_host;
  n_block = n;
  const Clock::time_point t0 = Pitch_clock();

  const double k = std::ceil(2.0 * fs / (n_block * Lowest_frequency()));
  K_blocks = k >= 1.0 ? int(k) : 1;
  const size_t window = size_t(n_block) * size_t(K_blocks);
  if (L_acc.size() != window || new_block_size) {
    L_acc.resize(window, 0.0);
    i_block = 0;
  }
  double* dst = L_acc.data() + size_t(n_block) * size_t(i_block);
  for (int i = 0; i < n; i++) {
    const double v = x ? double(x[i]) : 0.0;
    dst[i] = std::isfinite(v) ? v : 0.0;  // a broken input sample counts as silence
  }
  i_block++;
  if (i_block < K_blocks) return;

  i_block = 0;
  L_signal = L_acc;
  bool evaluate = false;
  if (i_lag == 0) evaluate = Start_search();
  if (i_lag > 0) evaluate = Search(t0);
  if (evaluate && opt_audio_to_midi == 1) Evaluate(ch < 0 ? 0 : ch > 15 ? 15 : ch);
  new_analysis = 1;
}

bool Pitch::Start_search() {
  L_analysis = L_acc;
  lag_first = 5;
  N_half = int(L_analysis.size() / 2);
  const double q = fmax > 0 ? double(long(fs)) / fmax : 0.0;  // no upper bound: every lag counts
  lag_min = q >= 2.0 ? (q < N_half ? int(q) : std::max(N_half, 1)) : 1;

  energy = 0.0;
  for (int i = lag_first; i < N_half; i++) energy += L_analysis[i] * L_analysis[i];
  const double power = N_half > lag_first ? energy / (N_half - lag_first) : 0.0;
  const double L = power > 0 ? std::log(power) : -100.0;
  const double v = (L - I0) * a_vel;
  velocity = v >= 127.0 ? 127 : v > 0.0 ? int(v) : 0;

  if (!(L > log_power_min && energy > 0)) {
    period = 0.0;
    return true;
  }
  if (N_half < lag_first + 3) return false;  // too short to compare three lags: nothing found
  Difference_function();
  lag0 = lag_first;
  lag1 = lag_first + 1;
  lag2 = lag_first + 2;
  C_lag0 = L_diff[lag0] / energy;
  C_lag1 = L_diff[lag1] / energy;
  C_lag2 = L_diff[lag2] / energy;
  i_lag = lag_first + 3;
  return false;
}

int Pitch::Lag_step(double c) const {
  if (opt_variable_steps != 1 || !(seuil_C < 4.0)) return 1;
  const double s = (c - seuil_C) * ((lag_min - 1) / (4.0 - seuil_C));
  if (!(s >= 2.0)) return 1;
  return s < N_half ? int(s) : N_half;
}

bool Pitch::Search(Clock::time_point t0) {
  const double budget = n_block * r / fs;
  for (int iteration = 1; i_lag > 0 && i_lag < N_half; iteration++) {
    if (iteration % 10 == 0 && std::chrono::duration<double>(Pitch_clock() - t0).count() > budget)
      return false;  // go on from i_lag when the next window completes
    const double c = L_diff[i_lag] / energy;
    C_lag0 = C_lag1;
    C_lag1 = C_lag2;
    C_lag2 = c;
    lag0 = lag1;
    lag1 = lag2;
    lag2 = i_lag;
    if (C_lag1 < seuil_C && C_lag0 >= C_lag1 && C_lag2 >= C_lag1) {
      Refine_minimum();
      i_lag = 0;
      return true;
    }
    i_lag += Lag_step(c);
  }
  i_lag = 0;  // lags exhausted without a minimum: the window changes nothing
  return false;
}

// Vertex of the parabola through the three lags around the minimum (not necessarily equally spaced).
void Pitch::Refine_minimum() {
  const double s1 = (C_lag0 - C_lag1) / (lag0 - lag1);
  const double s2 = (C_lag2 - C_lag1) / (lag2 - lag1);
  const double a = (s2 - s1) / (lag2 - lag0);
  if (a == 0.0) {
    period = lag1;
    d_min = C_lag1;
    return;
  }
  const double b = s2 - a * (lag2 + lag1);
  const double c0 = C_lag0 - a * lag0 * lag0 - b * lag0;
  period = -0.5 * b / a;
  d_min = c0 - b * b / (4.0 * a);
}

// From the audio thread's spare message storage, which the block loop refills as it drains this list.
void Pitch::Emit(unsigned char status, unsigned char d1, unsigned char d2) { Append_message(L_midi, {status, d1, d2}); }

// Pitch bend of 4096 per semitone around 8192 (the +-2 semitone scale of the note messages), limited to
// the 14 bits of the message.
void Pitch::Emit_bend(unsigned char ch, double semitones) {
  const double b = semitones * 4096.0;
  const int v = b >= 8191.0 ? 16383 : b <= -8192.0 ? 0 : int(b) + 8192;
  Emit(0xE0 + ch, v % 128, v / 128);
}

void Pitch::Evaluate(int channel) {
  const unsigned char ch = static_cast<unsigned char>(channel);
  double w = 0.0;
  if (period > 0) {
    w = 12.0 * std::log(fs / period / 440.0) / std::log(2.0) + 69.0;
    if (!(w >= 0.0 && w < 127.5)) return;  // no MIDI key for it: the window changes nothing
  }
  pitch_detected = period > 0 ? w : -1.0;

  if (std::fabs(pitch_prev - w) > x_seuil) {  // a jump
    if (w > 0) n_note = 0;
    if (w == 0) n_blank = 0;
  } else if (w == 0) {  // silence goes on
    // At or past the count: a count lowered during the silence, or one of 0, still ends the note.
    if (++n_blank >= n_blank_seuil && key_on != -1) {
      Emit(0x80 + ch, key_on, 0x7F);
      Emit(0xB0 + ch, 0x02, 0x00);
      key_on = -1;
    }
  } else {  // the pitch holds
    // A pitch past the count with no note (the count lowered meanwhile, or silence that was no jump
    // under a wide x_seuil) starts its note rather than bending one that does not sound.
    if (++n_note == n_note_seuil || (n_note > n_note_seuil && key_on < 0)) {
      if (key_on >= 0) {
        Emit(0x80 + ch, key_on, 0x7F);
        Emit(0xB0 + ch, 0x02, 0x00);
      }
      key_on = int(std::floor(w + 0.5));
      Emit(0xB0 + ch, 0x0E, 0x02);
      Emit_bend(ch, w - key_on);
      // A note-on of velocity 0 would be read as a note-off: the quietest detected note starts at 1.
      Emit(0x90 + ch, key_on, velocity > 0 ? velocity : 1);
      Emit(0xB0 + ch, 0x02, velocity);
    } else if (n_note > n_note_seuil) {
      if (w != pitch_prev) {
        // Relative to the key that sounds: the note treatment adds the bend to that key, and a glide
        // past the middle between two keys must not read as a semitone away.
        Emit(0xB0 + ch, 0x0E, 0x02);
        Emit_bend(ch, w - key_on);
        Emit(0xB0 + ch, 0x0E, 0x00);
      }
      if (velocity != vel_prev) Emit(0xB0 + ch, 0x02, velocity);
    }
  }
  pitch_prev = w;
  vel_prev = velocity;
}
