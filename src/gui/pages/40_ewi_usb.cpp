/*
 * Builds the wind controller's page: a slider for the bite code, a bar showing the bite value, and
 * five parameter sliders made from a table. The sliders store into the tuning, and a stored change
 * in one of the five also calls Apply_Ewi_Parameters.
 */
#include "gui/pages/40_ewi_usb.h"

#include "tuning/tuning.h"

namespace {

// The five settings the instrument's parameter message is composed from.
struct Ewi_slider {
  juce::Slider* Com::*member;
  const char* id;
  const char* label;
  int x, y;
  int Tuning::*setting;
  int initial;
};
const Ewi_slider gains[] = {
    {&Com::Tuning_breath_gain, "Tuning_breath_gain", "Breath gain, breath sensibility):", 12, 70, &Tuning::breath_gain,
     64},
    {&Com::Tuning_bite_gain, "Tuning_bite_gain", "Dynamical bite gain:", 12, 100, &Tuning::bite_gain, 64},
    {&Com::Tuning_bite_ac_gain, "Tuning_bite_ac_gain", "Static bite gain:", 328, 100, &Tuning::bite_ac_gain, 64},
    {&Com::Tuning_bend_gain, "Tuning_bend_gain", "Bend gain:", 12, 130, &Tuning::bend_gain, 64},
    {&Com::Tuning_key_delay, "Tuning_key_delay", "Key delay:", 248, 130, &Tuning::key_delay, 8},
};

}  // namespace

// Everything here lives in the GUI-side tuning and is read by the pages and the parameter message only: no
// push.
Page_QV_40::Page_QV_40(Com* p_com_) : Page_rows(p_com_, 40, "Page_QV_40") {
  // Held by the handlers, so the tuning must exist before this page and outlive its controls.
  Tuning& t = *p_com->tuning;
  auto* code = Slider(&Com::Tuning_bite_midi_code, "Tuning_bite_midi_code", 1, 20, [this, &t] {
    Store_value(p_com->Tuning_bite_midi_code, t.bite_midi_code);
  });
  code->setTooltip(
      "This is the midi code in message ((B0+ch),code,val) send by EWI after a bite event. Used in PluginProcessor. By "
      "default, code=0x14=20.");
  Row("bite midi code:", 12, 10, code);

  // A juce::ProgressBar watches a double by reference, so the value lives in Com, is set before
  // the bar is made, and must outlive it. Writing this variable is what moves the bar.
  p_com->Tuning_bite_value_value = 0.0;
  auto* bite = Make<juce::ProgressBar>(&Com::Tuning_bite_value, "Tuning_bite_value", p_com->Tuning_bite_value_value);
  bite->setPercentageDisplay(false);
  bite->setTooltip("Show bite value of the EWI and thresholds in color");
  Row("bite value", 12, 40, bite);

  for (const Ewi_slider& row : gains) {
    auto* s = Slider(row.member, row.id, 1, row.initial, [this, &t, row] {
      // A repeated value is not stored again and so does not apply the parameters again.
      if (Store_value(p_com->*row.member, t.*row.setting)) t.Apply_Ewi_Parameters();
    });
    Row(row.label, row.x, row.y, s);
  }
  Trace_end();
}
