#include "tuning/tuning.h"

#include <iostream>

// The developer access code unlocks the developer pages; the build sets it (three lower-case letters),
// this default serves a compilation outside it.
#ifndef LIRVANE_ACCESS_CODE
#define LIRVANE_ACCESS_CODE "lrv"
#endif
// Forwarding server of the network link until the user names another.
#ifndef LIRVANE_SERVER_ADDRESS
#define LIRVANE_SERVER_ADDRESS "127.0.0.1"
#endif

namespace {
constexpr int N_channels = 16;
constexpr std::size_t link_reserved = 256;  // the receiver's cap of EC_in
// Leading notes the pitch choice can weigh without growing its snapshot.
constexpr std::size_t snapshot_reserved = 128;
}  // namespace

Tuning::Tuning(int index, int fp_) : access_code(LIRVANE_ACCESS_CODE), fp(fp_), name_server_IP(LIRVANE_SERVER_ADDRESS) {
  if (fp == 1) {
    L_mode_ch.assign(N_channels, 0);
    L_Ln_ch.assign(N_channels, std::vector<int>(N_primes, -64));
    L_ch_in_ch.assign(N_channels, -1);
    L_key_in_ch.assign(N_channels, -1);
    L_lead_ch.assign(N_channels, 0);
    L_bend_ch.assign(N_channels, -10.0);
  }
  Construct_temperaments();
  L_ch_out.assign(N_channels, -1);
  col = Plugin_color[std::size_t(index % 4 + 4) % 4];
  Create_rational_table();
  EC_in.reserve(link_reserved);
  for (int o = 0; o <= 9; o++)
    for (int k = 0; k < 12; k++) L_names_keys.push_back(std::string(Notes[std::size_t(k)]) + std::to_string(o));

  snapshot.L_n.resize(snapshot_reserved);
  TR_value.reserve(TR_max);
  TR_code.reserve(TR_max);
  L_n_work.reserve(N_primes);
  L_candidates_work.reserve(64);
}

Tuning::~Tuning() {
  gate->Close();
  if (verbose) std::cout << "Tuning::~Tuning(), this=" << static_cast<const void*>(this) << " fp=" << fp << "\n";
}

void Tuning::Adjust_pitch() {
  if (fp != 0) std::cout << "*** Error,Tuning::Adjust_pitch() is forbidden for Processor)" << std::flush;
}

void Tuning::Adjust_key() {
  if (fp != 0) std::cout << "*** Error,Tuning::Adjust_key() is forbidden for Processor)" << std::flush;
}
