// The SysEx message that would set an EWI wind controller's parameters. It is only written to the trace
// output, never sent.
#include <iostream>

#include "tuning/tuning.h"

void Tuning::Apply_Ewi_Parameters() {
  if (verbose == 0) return;
  const int message[14] = {0xF0, 0x47, 0x7F, 0x6D, 0x00, 0x00, 0x06, breath_gain & 0xFF, bite_gain & 0xFF,
                           bite_ac_gain & 0xFF, bend_gain & 0xFF, key_delay & 0xFF, 0x7F, 0xF7};
  std::cout << "void Tuning::Apply_Ewi_Parameters()\n----------------------------------\nMessage pour EWI=\n"
            << std::hex;
  for (int b : message) std::cout << b << ",";
  std::cout << std::dec << "\nFin: void Tuning::Apply_Ewi_Parameters()\n----------------------------------"
            << std::endl;
}
