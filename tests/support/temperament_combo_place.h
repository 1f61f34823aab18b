#pragma once
// Where the temperament combo of the "1 Settings" page lies in the editor as it opens. The host tests
// cannot reach the plug-in's own components, so they click it there; the panel harness checks that the
// component named "Tuning_temperament" is there.
constexpr int Temperament_combo_x = 110;
constexpr int Temperament_combo_y = 550;
constexpr int Temperament_combo_width = 120;
constexpr int Temperament_combo_height = 20;
// Its popup opens below it on the selected entry: entry i (from 0) is centred this far below the combo's top.
constexpr int Temperament_popup_first_item = 31;
constexpr int Temperament_popup_item_height = 18;
