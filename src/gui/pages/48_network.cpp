#include "gui/pages/48_network.h"

#include "processor/manager.h"
#include "tuning/tuning.h"

namespace {
constexpr const char* server_tip =
    "IP address of the server for the network connection, for example lirvane-relay.local or "
    "relay.example.org, or get IP number by: ip -a";

// Ids are stored from 0 and shown from 1; "none" is 10, "all" 11.
void Fill_ids(juce::ComboBox& box, bool with_all) {
  for (int id = 1; id <= 10; ++id) box.addItem(juce::String(id), id);
  box.addItem("none", 11);
  if (with_all) box.addItem("all", 12);
}

// Stores a combo's id when it differs; the link's threads read the setting as it is.
void Store_id(juce::ComboBox* box, std::atomic<int>& setting) {
  int choice;
  if (box && Combo_choice(*box, choice) && choice != setting) setting = choice;
}
}  // namespace

Page_QV_48::Page_QV_48(Com* p_com_) : Page_base(p_com_, 48, "Page_QV_48") {
  Com* c = p_com;
  // A forwarding server of one's own is started outside the plug-in: the button does nothing more.
  Make_button(&Com::Start_EC_server_button, "Start_EC_server_button", "Start EC server", 12, 10, 152)
      ->setTooltip("Start EC server");
  auto* link = Make_toggle(&Com::Tuning_opt_external_connect, "Tuning_opt_external_connect", 188, 10,
                           ":use network connexion", 188);
  link->setToggleState(false, juce::dontSendNotification);
  link->setTooltip("use network connection to communicate with other musicians via internet");
  link->onClick = [c] {
    if (!c->tuning) return;
    c->tuning->opt_external_connect = c->Tuning_opt_external_connect->getToggleState() ? 1 : 0;
    c->tuning->af_opt_external_connect();
  };
  At(Make_label("Tuning_name_server_IP_label", "server:"), 450, 10, 56, 20);
  auto* server = At(Make<juce::TextEditor>(&Com::Tuning_name_server_IP, "Tuning_name_server_IP",
                                           "p_com->Tuning_name_server_IP"),
                    506, 10, 80, 20);
  server->setTooltip(server_tip);
  server->onTextChange = [c] {
    if (c->tuning) c->tuning->name_server_IP = c->Tuning_name_server_IP->getText().toStdString();
  };
  At(Make_label("Tuning_name_server_IP_pad"), 586, 10, 12, 20);

  At(Make_label("Tuning_id_input_label", "Input Id:"), 12, 40, 72, 20);
  auto* in = At(Make<juce::ComboBox>(&Com::Tuning_id_input, "Tuning_id_input"), 84, 40, 120, 20);
  Fill_ids(*in, true);
  in->setTooltip("Idenfiant number (Id) of the external(s) musician(s) to listen to.");
  in->onChange = [c] {
    if (c->tuning) Store_id(c->Tuning_id_input, c->tuning->id_input);
  };
  At(Make_label("Tuning_id_input_pad"), 204, 40, 12, 20);
  At(Make_label("Tuning_id_output_label", "Output Id:"), 240, 40, 80, 20);
  auto* out = At(Make<juce::ComboBox>(&Com::Tuning_id_output, "Tuning_id_output"), 320, 40, 120, 20);
  Fill_ids(*out, false);
  out->setTooltip(
      "Personal idenfiant (Id)  number, to send message to others. It is better if each musician has a different Id");
  out->onChange = [c] {
    if (c->tuning) Store_id(c->Tuning_id_output, c->tuning->id_output);
  };
  At(Make_label("Tuning_id_output_pad"), 440, 40, 12, 20);
  if (c->tuning) {
    in->setSelectedId(c->tuning->id_input + 1, juce::sendNotificationAsync);
    out->setSelectedId(c->tuning->id_output + 1, juce::sendNotificationAsync);
  }

  auto* mute = Make_toggle(&Com::Tuning_opt_mute_EC, "Tuning_opt_mute_EC", 476, 40, ":mute", 52);
  mute->setToggleState(true, juce::dontSendNotification);
  mute->setTooltip(
      "1: mute the audio output of network connections (use this if you don't need to hear them). It removes "
      "note_on messages only.");
  mute->onClick = [c] {
    if (!c->tuning) return;
    c->tuning->opt_mute_EC = c->Tuning_opt_mute_EC->getToggleState() ? 1 : 0;
    if (c->manager) c->manager->changed = 1;  // the next tick copies it to the audio side
  };

  auto* name = Make_button(&Com::EC_send_name_button, "EC_send_name_button", "send name on EC", 12, 70, 152);
  name->setTooltip("Send plugin name to others on EC");
  name->onClick = [c] {
    if (c->tuning) c->tuning->EC_send_name();
  };
  auto* users = Make_button(&Com::Show_Tuning_s_EC_button, "Show_Tuning_s_EC_button", "Show users", 188, 70, 72);
  users->setTooltip("gives the list of users, their names,  input/output id and computer system");
  Trace_end();
}
