/*
 * Builds the output test buttons from a table, so that one loop serves them all. A click passes
 * the row's Processor counter to Start_test and returns at once, leaving the notes to the audio
 * side.
 */
#include "gui/pages/12_output_tests.h"

#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace {

// One button per row: where the hub keeps it, its text and place, and which counter its click
// starts.
struct Test_button {
  juce::Button* Com::*member;
  const char* id;
  const char* text;
  int x, w;
  std::atomic<int> Processor::*counter;
  const char* tooltip;
};

// A further test needs a row here and a counter in Processor. The x values leave a gap of 24: 12 +
// 152 + 24 = 188, then 188 + 120 + 24 = 332.
const Test_button buttons[] = {
    {&Com::Test_pitch_bend_button, "Test_pitch_bend_button", "Test pitch bend", 12, 152, &Processor::test_pitch_bend,
     "You should listen:  C and C again (twice the same note), otherwise you have to adjust the pitch bend maximal "
     "amplitude of your synthetizer to +/- 2.\nThis is a test microtonality using the pitch bend on polychannels: it "
     "send C on channel 1 then  D-1 tone on channel 2."},
    {&Com::Test_breath_button, "Test_breath_button", "Test breath", 188, 120, &Processor::test_breath,
     "You should listen:  C piano and G piano then G forte.\n This is a test of breath messages on polychannels: it "
     "send C  breath 50 on channel 1 then  G breath 50 and  100  on channel 2, to test if your external synth "
     "accetps breaths messages."},
    {&Com::Test_expression_button, "Test_expression_button", "Test expression", 332, 152, &Processor::test_expression,
     "You should listen:  C piano and G piano then G forte.\n This is a test of expression messages on polychannels: "
     "it send C  expression 50 on channel 1 then  G expression 50 and  100  on channel 2, to test if your external "
     "synth accetps expressions messages."},
};

}  // namespace

Page_QV_12::Page_QV_12(Com* p_com_) : Page_rows(p_com_, 12, "Page_QV_12") {
  for (const Test_button& b : buttons) {
    // Copied so that each lambda keeps its own counter once the loop has moved on.
    auto counter = b.counter;
    Button(b.member, b.id, b.text, b.x, 10, b.w, [this, counter] {
      // Looked up at the click and not while building, so the hub's editor has to be set by the
      // first click.
      Processor& p = p_com->editor->processor;
      p.Start_test(p.*counter);  // played from the next block; a click during a run starts it again
    })->setTooltip(b.tooltip);
  }
  Trace_end();
}
