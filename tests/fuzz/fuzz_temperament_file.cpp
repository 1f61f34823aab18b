// The temperament-list file as the import reads it: a file the reader takes must be whole and sound, and
// what it took must be written and read back as it was; a refused one must leave the list as it was.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_targets.h"
#include "state/list_check.h"
#include "tuning/tuning.h"

int fuzz_temperament_file(const uint8_t *data, size_t size)
{
    static Tuning t(0, 0);
    static const auto names = t.L_temperaments_name;
    static const auto tables = t.L_temperaments;
    t.L_temperaments_name = names;
    t.L_temperaments = tables;
    t.temperament = 3;

    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    std::string error;
    if (!t.Read_temperaments(in, Temperament_list_refusal, error)) {
        if (error.empty() || t.L_temperaments_name != names || t.L_temperaments != tables || t.temperament != 3)
            std::abort();  // a refusal says why and changes nothing
        return 0;
    }
    if (t.temperament != int(std::min(t.L_temperaments_name.size(), t.L_temperaments.size())) - 1)
        std::abort();  // the last entry is selected
    std::ostringstream out;
    t.Write_temperaments(out);
    static Tuning back(0, 0);
    std::istringstream again(out.str());
    if (!back.Read_temperaments(again, Temperament_list_refusal, error) || back.L_temperaments_name != t.L_temperaments_name ||
        back.L_temperaments != t.L_temperaments)
        std::abort();  // what the writer writes reads back as it was
    return 0;
}
