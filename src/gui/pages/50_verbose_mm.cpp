#include "gui/pages/50_verbose_mm.h"

#include "tuning/tuning.h"

namespace {

// The monitor's print points in the block's order, with the toggle's x and row y; a name label is 8 pixels
// per character + 12 wide and the next toggle starts 44 pixels after it.
struct Print_point {
  juce::Button* Com::*member;
  const char* id;
  std::atomic<int> Tuning::*flag;
  const char* name;
  const char* tooltip;
  int x, y;
};

#define LV_POINT(key, name, tooltip, x, y) {&Com::Tuning_##key, "Tuning_" #key, &Tuning::key, name, tooltip, x, y}
const Print_point points[] = {
    LV_POINT(verbose_MM1, ":MM1", "in tuning,Midi messages on the input of the Processor Block", 12, 10),
    LV_POINT(verbose_MMpitch1, ":MMpitch1", "in tuning, Internal Midi messages from pitch1", 12, 40),
    LV_POINT(verbose_MMtunplot, ":MMtunplot", "in tuning, Internal Midi messages from tunplot", 170, 40),
    LV_POINT(verbose_MMnetplot, ":MMnetplot", "in tuning, Internal Midi messages from netplot", 336, 40),
    LV_POINT(verbose_MMmusician, ":MMmusician", "in tuning, Internal Midi messages from musician", 502, 40),
    LV_POINT(verbose_MMmanager, ":MMmanager", "in tuning, Internal Midi messages from manager", 676, 40),
    LV_POINT(verbose_MMtuning, ":MMtuning", "in tuning, Internal Midi messages from tuning", 12, 70),
    LV_POINT(verbose_MMtuning1, ":MMtuning1", "in tuning, Internal Midi messages from tuning1", 170, 70),
    LV_POINT(verbose_MMmidi, ":MMmidi", "in tuning, Internal Midi messages from midi", 336, 70),
    LV_POINT(verbose_MMEC, ":MMEC", "in tuning, Internal Midi messages from EC", 478, 70),
    LV_POINT(verbose_MM2, ":MM2",
             "in tuning, Midi messages on the middle of the Processor Block, after adding internal midi messages", 12,
             100),
    LV_POINT(verbose_MM3, ":MM3", "in tuning, Midi messages on the output of the Processor Block, to transmit", 130,
             100),
    LV_POINT(verbose_MMms1, ":MMms1", "in tuning, Midi messages on the input of midisyn, step 5-1", 248, 100),
    LV_POINT(verbose_MMms2, ":MMms2",
             "in tuning, Midi messages on the input of midisyn, step 5-2, i.e. internal messages", 382, 100),
};
#undef LV_POINT

}  // namespace

// The audio thread reads the points and the filter from the GUI-side tuning at every block: a change shows
// from the next one, with no push.
Page_QV_50::Page_QV_50(Com* p_com_) : Page_rows(p_com_, 50, "Page_QV_50") {
  Tuning& t = *p_com->tuning;
  for (const Print_point& point : points) {
    auto* toggle = Toggle(point.member, point.id, point.x, point.y, point.name, false, point.tooltip, nullptr);
    std::atomic<int>& flag = t.*point.flag;
    toggle->onClick = [toggle, &flag] { flag.store(toggle->getToggleState() ? 1 : 0, std::memory_order_relaxed); };
  }
  // The monitor window's own toggle is bound to this button where the window is built.
  Button(&Com::Show_Tuning_s_MM_button, "Show_Tuning_s_MM_button", "Show MM messages", 12, 130, 120, nullptr);
  Label("opt_MM_filter:", 156, 130, 112);
  auto* filter = Combo(&Com::Tuning_opt_MM_filter, "Tuning_opt_MM_filter", {"all messages", "no breath"},
                       t.opt_MM_filter, [this, &t] { Store_choice(p_com->Tuning_opt_MM_filter, t.opt_MM_filter); });
  filter->setTooltip("Filter some midi messages");
  At(filter, 268, 130, 120, row_height);
  Label({}, 0, 0, 0);  // the row's last spacer, not placed
  Trace_end();
}
