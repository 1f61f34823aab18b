// The list text forms: every reader on the same bytes, and what it read written and read back the same.
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>

#include "fuzz_targets.h"
#include "tuning/STL.h"
#include "tuning/chord_file.h"
#include "tuning/lirvane.h"

namespace {

// Notes hold doubles written at stream precision: for them only the second read is checked to complete.
template <class L> void read_and_reread(const std::string &text)
{
    std::istringstream in(text);
    L list;
    in >> list;
    std::ostringstream out;
    out << list;
    std::istringstream again(out.str());
    L back;
    again >> back;
    if constexpr (!std::is_same_v<L, std::vector<Note>>)
        if (!(back == list))
            std::abort();  // a list the writer writes must read back as it was
}

}  // namespace

int fuzz_lists(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    read_and_reread<std::vector<int>>(text);
    read_and_reread<std::vector<std::vector<int>>>(text);
    read_and_reread<std::vector<Note>>(text);
    std::istringstream in(text);
    std::vector<std::string> words;
    in >> words;
    std::istringstream skip(text);
    while (prochain(skip)) {
    }
    std::istringstream marker(text);
    prochain(marker, "size=");
    // A chord-list file that reads whole is written so that it reads whole again, to the same counts.
    std::istringstream chord_file(text);
    std::vector<std::string> names, names_back;
    std::vector<std::vector<Note>> chords, chords_back;
    if (Read_chord_file(chord_file, names, chords).empty()) {
        std::ostringstream out;
        Write_chord_file(out, names, chords);
        std::istringstream again(out.str());
        if (!Read_chord_file(again, names_back, chords_back).empty() || names_back != names ||
            chords_back.size() != chords.size())
            std::abort();
    }
    return 0;
}
