// Colours of the instances and of the input channels, and the note names.
#include "tuning/tuning.h"

const std::array<int, 4> Plugin_color = {int(0xff0080ffu), int(0xff00ff67u), int(0xfff3ff00u), int(0xffff00e7u)};

const std::array<int, 16> L_colors_ch = {
    int(0xff268bd2u), int(0xffb58900u), int(0xff6c71c4u), int(0xffdc322fu), int(0xffd33682u), int(0xff2aa198u),
    int(0xff859900u), int(0xff0034f4u), int(0xffffff00u), int(0xffff00ffu), int(0xff8300fau), int(0xff00dbffu),
    int(0xff3bb1a3u), int(0xff799fb9u), int(0xffacacacu), int(0xff586e75u)};

const std::array<const char*, 12> Notes = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
