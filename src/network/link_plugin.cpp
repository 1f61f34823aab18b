// The link's model code in the plug-in: connect and disconnect from the link switch, the sender thread,
// the receive callback, the name announcement and the presence pass. Message thread, except the callback
// (receiver thread) and the sender loop (its own thread).
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <system_error>

#include "gui/com.h"
#include "gui/model_text.h"
#include "network/link.h"
#include "network/lvnet.h"
#include "network/records.h"
#include "network/sender.h"
#include "processor/PluginProcessor.h"

void (*Link_wake_sender)(EC_Sender*) = [](EC_Sender* sender) { sender->Wake(); };
const link_hub_ops* link_hub = nullptr;

const link_hub_ops link_hub_plugin = {
    [](Com* c, int on) {
      if (c->Tuning_opt_external_connect)
        c->Tuning_opt_external_connect->setToggleState(on != 0, juce::dontSendNotification);
    },
    [](Com* c, bool enable) {
      for (juce::ComboBox* b : {c->Tuning_id_input, c->Tuning_id_output})
        if (b) b->setEnabled(enable);
    },
    [](Com* c, const std::string& text) {
      if (c->Tuning_s_EC) c->doc_Tuning_s_EC.replaceAllContent(Model_text(text));
    },
};

namespace {

void Show_switch(Tuning& t, int on) {
  if (t.p_com && link_hub && link_hub->Show_switch) link_hub->Show_switch(t.p_com, on);
}
void Enable_ids(Tuning& t, bool enable) {
  if (t.p_com && link_hub && link_hub->Enable_ids) link_hub->Enable_ids(t.p_com, enable);
}

// Ids are stored 0-based and shown 1-based.
std::string Id_text(int id) {
  if (id == 10) return "none";
  if (id >= 11) return "all";
  return std::to_string(id + 1);
}

// The link is off: the switch and the setting say so, and the ids cannot be chosen.
void Switched_off(Tuning& t) {
  t.opt_external_connect = 0;
  Show_switch(t, 0);
  Enable_ids(t, false);
}

}  // namespace

void EC_Reception(void* user, int id, const unsigned char* payload, unsigned long n) {
  auto& p = *static_cast<Processor*>(user);
  Tuning& t = *p.tuning;
  const EC_inbox inbox{&p.tuning1->EC_in, &p.tuning1->mtx_EC_in, &t.L_EC_names, &t.mtx_EC_names,
                        &t.EC_dropped_midi, &t.EC_dropped_names};
  EC_file_frame(inbox, t.id_input.load(), t.id_output.load(), id, payload, std::size_t(n));
}

void Tuning::Start_Loop_Sender() {
  EC_sender->Loop(EC_x.load(), EC_sender_running, p_processor->L_bytes, p_processor->mtx_L_bytes, id_output);
}

void Tuning::af_opt_external_connect() {
  if (!p_com) return;
  if (opt_external_connect != 1) {
    Enable_ids(*this, false);
    EC_disconnect();
    return;
  }
  std::cout << "Tuning.  we will try to connect EC, tuning=" << static_cast<const void*>(this) << std::endl;
  if (EC_x) {
    std::cout << " but connection already exists? Close it before." << std::endl;
    return;
  }
  lvnet_conn* c = lvnet_init(name_server_IP.c_str(), EC_port, EC_Reception, p_processor);
  if (c) {
    EC_x = c;
    EC_sender_running = 1;  // before the thread starts, so that a stop can never come first
    try {
      EC_thread_sender = new std::thread(&Tuning::Start_Loop_Sender, this);
    } catch (const std::system_error& e) {
      std::cout << "EC sender: " << e.what() << std::endl;
      EC_sender_running = 0;
      EC_disconnect();
      c = nullptr;
    }
  }
  if (!c) {
    Switched_off(*this);
    std::cout << "EC not connected, error." << std::endl;
    return;
  }
  std::cout << "EC connected." << std::endl;
  Enable_ids(*this, true);
}

void Tuning::EC_disconnect() {
  lvnet_conn* c = EC_x.load();
  if (!c) return;
  lvnet_shutdown(c);  // wakes a sender stalled on the peer and a receiver inside a frame
  if (EC_thread_sender) {
    EC_sender->Stop(EC_sender_running);
    EC_thread_sender->join();
    delete EC_thread_sender;
    EC_thread_sender = nullptr;
  }
  EC_x = nullptr;
  lvnet_done(c);
  // What was pending belongs to this connection: a later one starts afresh.
  std::lock_guard<std::mutex> lock(p_processor->mtx_L_bytes);
  p_processor->L_bytes.clear();
}

void Tuning::EC_send_name() {
  if (opt_external_connect == 0) return;
  if (!EC_x) {
    std::cout << "We can not send, because EC is nullptr" << std::endl;
    return;
  }
  const int k = temperament;
  std::string text = juce::SystemStats::getLogonName().toStdString() + ", temperament " +
                     (k >= 0 && std::size_t(k) < L_temperaments_name.size() ? L_temperaments_name[std::size_t(k)] : "") +
                     ", id_in:" + Id_text(id_input) + ", id_out:" + Id_text(id_output) +
                     ", system=" + juce::SystemStats::getOperatingSystemName().toStdString();
  text.resize(EC_utf8_cut(text, EC_record_max));
  {
    std::lock_guard<std::mutex> lock(p_processor->mtx_L_bytes);
    EC_append_record(p_processor->L_bytes, EC_record_name, reinterpret_cast<const unsigned char*>(text.data()),
                     text.size());
  }
  EC_sender->Wake();
}

void Tuning::EC_tick(int tick) {
  if (tick == 20) af_opt_external_connect();  // a switch restored on connects without a click
  if (lvnet_dead(EC_x)) {
    EC_disconnect();
    Switched_off(*this);
    std::cout << "EC connection lost." << std::endl;
  }
  // What the receiver dropped, told at most once a second: a flood of frames makes one line a second.
  const auto now = std::chrono::steady_clock::now();
  if (now - EC_dropped_report >= std::chrono::seconds(1)) {
    const unsigned midi = EC_dropped_midi.load(), names = EC_dropped_names.load();
    const std::string line = EC_dropped_text(midi - EC_dropped_midi_shown, names - EC_dropped_names_shown);
    if (!line.empty()) {
      std::cout << line << std::endl;
      EC_dropped_midi_shown = midi;
      EC_dropped_names_shown = names;
      EC_dropped_report = now;
    }
  }
  if (tick % 40 != 0 || opt_external_connect != 1) return;
  EC_send_name();
  {
    std::lock_guard<std::mutex> lock(mtx_EC_names);
    EC_age_names(L_EC_names, s_EC);
  }
  if (p_com && link_hub && link_hub->Show_users) link_hub->Show_users(p_com, s_EC);
}
