#include "gui/pages/07_tunplot.h"

#include "display/tunplot.h"
#include "processor/manager.h"

Page_QV_7::Page_QV_7(Com* p_com_) : Page_base(p_com_, 7, "Page_QV_7") {
  At(Make_label("Manager_password_label", "password:"), 12, 10, 72, 20);
  // Masked, and never filled from the model: the stored code holds until the user types another.
  auto* code = At(Make<juce::TextEditor>(&Com::Manager_password, "Manager_password", "p_com->Manager_password",
                                         juce::juce_wchar(0x2022)),
                  84, 10, 80, 20);
  code->setTooltip("The password to enter in the tab developpers, used in tuning");
  code->onTextChange = [c = p_com] {
    if (c->manager) c->manager->password = c->Manager_password->getText().toStdString();
  };
  At(Make_label("Manager_password_pad"), 164, 10, 12, 20);

  auto* staff = Make_toggle(&Com::Tunplot_opt_staff, "Tunplot_opt_staff", 200, 10, ":staff (or bars)", 140);
  staff->setToggleState(false, juce::dontSendNotification);
  staff->setTooltip("Show notes on the staff");
  staff->onClick = [c = p_com] {
    if (!c->tunplot) return;
    c->tunplot->opt_staff = c->Tunplot_opt_staff->getToggleState() ? 1 : 0;
    c->tunplot->af_changes();
  };
  Trace_end();
}
