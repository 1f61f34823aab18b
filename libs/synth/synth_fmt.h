// Text conversions the synthesizer registers for its trace lines.
#pragma once

void synth_fmt_register(void);
void synth_fmt_unregister(void);
