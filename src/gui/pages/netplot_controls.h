#pragma once
// The three rules of the lattice-view settings pages (23 to 28). A toggle stores 1 or 0 on every click
// and asks the view to redraw; a slider stores a differing value and asks the same; a two-value slider
// stores each differing thumb truncated, asks for a redraw per stored thumb, and then gets its
// "lower | upper" text again. The redraw is af_changes, or none where a setting only waits for the
// next paint.
#include "display/netplot.h"
#include "gui/page_base.h"

enum class Netplot_redraw { af_changes, none, changed_1 };

juce::Button* Netplot_toggle(Page_base& page, juce::Button* Com::*member, const char* id, int Netplot::*field,
                             bool on, const char* tooltip, Netplot_redraw redraw = Netplot_redraw::af_changes);
juce::Slider* Netplot_slider(Page_base& page, juce::Slider* Com::*member, const char* id, double Netplot::*field,
                             double step, double value, const char* tooltip,
                             Netplot_redraw redraw = Netplot_redraw::af_changes);
// A colour button showing `field`, whose colour selector calls `callback` (which stores and redraws).
ColourChangeButton* Netplot_colour(Page_base& page, juce::TextButton* Com::*member, const char* id,
                                   int Netplot::*field, const char* tooltip, void (Com::*callback)());
// Stored thumbs redraw by af_changes, or (the octave range) by setting `changed` to 1.
juce::Slider* Netplot_range(Page_base& page, juce::Slider* Com::*member, const char* id, int Netplot::*lower,
                            int Netplot::*upper, double lower_value, double upper_value, const char* tooltip,
                            Netplot_redraw redraw, void (Com::*text)());
