// The composer's calls into the open editor's hub (its page's Start/Stop text, sustain toggle and file
// name), and the page's file choice.
#include "composer/markov.h"
#include "gui/com.h"
#include "gui/widgets.h"
#include "utils/file_chooser.h"

const markov_hub_ops markov_hub_plugin = {
    [](Com* c, const char* text) {
      if (c->Markov_start_button && c->Markov_start_button->getButtonText() != text) {
        c->Markov_start_button->setButtonText(text);
        c->Markov_start_button->repaint();
      }
    },
    [](Com* c, int on) {
      if (c->Markov_opt_sus) c->Markov_opt_sus->setToggleState(on != 0, juce::dontSendNotification);
    },
    [](Com* c, const std::string& path) {
      if (c->Markov_nom_fichier_markov) c->Markov_nom_fichier_markov->Show_path(path);
    },
};

void Com::Process_message_Markov_nom_fichier_markov() {
  // The composer outlives any dialog: the chooser closes with the hub, and the name shows only while a
  // hub is attached.
  Markov* m = markov;
  if (m) Choose_file(File_dialog::open, "Select the composition file", [m](const std::string& path) { m->Set_file_name(path); });
}
