/*
 * Writes a snapshot of a lattice's notes to a stream, after a dated banner that appears at every
 * detail level. Both note layouts first print the key reference and origin pitch; one then uses
 * the stream operator of Note, the other writes a bracketed chord twice, as fractions and as
 * exponents. No lock is taken, so the notes must not change during the call.
 */
#include "tuning/event_report.h"

#include <ctime>
#include <iomanip>
#include <string>

#include "tuning/STL.h"
#include "tuning/divers.h"
#include "tuning/lirvane.h"

namespace {
// 2024-03-07_09.05.02.041, in local time.
void Date(std::ostream& out, std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Fills the caller's own struct, whereas localtime would return a buffer shared between threads.
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // setw lapses after one field but the fill character persists, so the stream's own is put back
  // at the end.
  const char fill = out.fill('0');
  out << local.tm_year + 1900 << "-" << std::setw(2) << local.tm_mon + 1 << "-" << std::setw(2) << local.tm_mday << "_"
      << std::setw(2) << local.tm_hour << "." << std::setw(2) << local.tm_min << "." << std::setw(2) << local.tm_sec
      << "." << std::setw(3) << (ms < 0 ? ms + 1000 : ms);
  out.fill(fill);
}

void Heading(std::ostream& out, int key_ref, double X0) {
  out << "  key_ref=" << key_ref << std::endl;
  out << "  X0=" << X0 << std::endl;
}
}  // namespace

void Print_event(std::ostream& out, int details, const Lirvane& lattice, int key_ref,
                 std::chrono::system_clock::time_point now, double from_start) {
  const std::vector<Note>& notes = lattice.L_notes;
  out << std::string(44, '=') << std::endl;
  out << "In manager, print_event()." << std::endl;
  out << " date = ";
  Date(out, now);
  out << std::endl;
  out << " date_from_start = " << from_start << std::endl;
  if (details == 0) {
    out << "Number of notes: N = " << notes.size() << std::endl;
    Heading(out, key_ref, lattice.X0);
    out << std::string(21, '-') << std::endl;
    for (const Note& n : notes) out << n << std::endl << std::string(22, '.') << std::endl;
  } else if (details == 1) {
    out << "Here is the chord in Markov's format." << std::endl;
    Heading(out, key_ref, lattice.X0);
    if (notes.empty()) {
      out << "The set of notes is empty" << std::endl;
      return;
    }
    out << "The chord is given by:" << std::endl;
    out << "< ";
    for (std::size_t i = 0; i < notes.size(); ++i) {
      // {-1, 1} at velocity 90 prints as "N 3 2 90"; a fraction too large for int prints as "N 0
      // 0" with the velocity.
      const AB f = Convert_Ln_to_AB(notes[i].L_n);
      out << (i ? ", " : "") << "N " << f.a << " " << f.b << " " << notes[i].vel << " " << std::flush;
    }
    out << " >" << std::endl << std::endl;
    out << "or given by:" << std::endl;
    out << "< ";
    for (std::size_t i = 0; i < notes.size(); ++i) {
      out << (i ? ", " : "") << "Nn (";
      // The same note prints here as "Nn (-1;1) 90", and large exponents stay exact because no
      // fraction is formed.
      for (std::size_t j = 0; j < notes[i].L_n.size(); ++j) out << (j ? ";" : "") << notes[i].L_n[j];
      out << ") " << notes[i].vel << " " << std::flush;
    }
    out << " >" << std::endl;
  }
}
