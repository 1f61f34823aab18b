#pragma once
// The network link inside the plug-in: the receive callback, and what the link asks of the open editor's
// hub. The Tuning's link operations (af_opt_external_connect, EC_send_name, EC_disconnect, EC_tick,
// Start_Loop_Sender) are defined with them (link_plugin.cpp).
#include <string>

#include "network/lvnet.h"

class Com;

constexpr const char* EC_port = lvnet_port;  // the forwarding server's port

// The link's calls into the hub: the link switch and the two id combos, which a connect or a disconnect
// sets, and the users window. The plug-in installs its table when it has a hub; any entry may be null,
// and each runs only while the tuning's hub pointer is set.
struct link_hub_ops {
  void (*Show_switch)(Com*, int on);                  // the link switch, without notification
  void (*Enable_ids)(Com*, bool enable);              // the input-id and output-id combos
  void (*Show_users)(Com*, const std::string& text);  // the users document, when its window is open
};
extern const link_hub_ops* link_hub;

// The receiver thread's callback: user is the instance's Processor; files the frame's records into the
// audio side's EC_in and the GUI side's list of musicians.
void EC_Reception(void* user, int id, const unsigned char* payload, unsigned long n);
