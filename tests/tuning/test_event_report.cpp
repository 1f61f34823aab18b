/*
 * Compares the text written by Print_event with exact strings, for an empty lattice and for chords
 * placed in it by hand. Report() fixes the key, the date and the elapsed time, so the texts share
 * one heading. Degree 0 lists full note records and degree 1 writes the chord in two notations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "tuning/event_report.h"
#include "tuning/lirvane.h"

namespace {
// 2024-03-07 09:05:02.041 UTC, shown in UTC.
std::chrono::system_clock::time_point At() {
  // The zone must be set before the report formats the date, or the text would depend on the
  // machine; tzset() makes the C library read the new TZ.
  setenv("TZ", "UTC", 1);
  tzset();
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1709802302041LL));
}

std::string Report(int details, const Lirvane& lattice) {
  std::ostringstream out;
  Print_event(out, details, lattice, 62, At(), 12.5);
  return out.str();
}

const std::string heading =
    "============================================\n"
    "In manager, print_event().\n"
    " date = 2024-03-07_09.05.02.041\n"
    " date_from_start = 12.5\n";

Note Note_at(std::vector<int> L_n, int vel) {
  Note n;
  n.L_n = std::move(L_n);
  n.vel = vel;
  return n;
}
}  // namespace

TEST(EventReport, EmptyLatticeAtBothDegrees) {
  Lirvane lattice(0);
  EXPECT_EQ(Report(0, lattice), heading + "Number of notes: N = 0\n  key_ref=62\n  X0=60\n---------------------\n");
  EXPECT_EQ(Report(1, lattice),
            heading + "Here is the chord in Markov's format.\n  key_ref=62\n  X0=60\nThe set of notes is empty\n");
  EXPECT_EQ(Report(2, lattice), heading);
}

TEST(EventReport, ChordInBothNoteForms) {
  Lirvane lattice(0);
  // Assigned directly instead of through Add, so the positions stay as written. {0, 1} prints as N
  // 3 1 and {-2, 0, 1} as N 5 4, the ratio 5/4.
  lattice.L_notes = {Note_at({0}, 100), Note_at({0, 1}, 90), Note_at({-2, 0, 1}, 80)};
  EXPECT_EQ(Report(1, lattice), heading +
                                    "Here is the chord in Markov's format.\n  key_ref=62\n  X0=60\n"
                                    "The chord is given by:\n"
                                    "< N 1 1 100 , N 3 1 90 , N 5 4 80  >\n"
                                    "\n"
                                    "or given by:\n"
                                    "< Nn (0) 100 , Nn (0;1) 90 , Nn (-2;0;1) 80  >\n");
}

TEST(EventReport, NoteRecordsEachFollowedByAnEmptyLineAndDots) {
  Lirvane lattice(0);
  lattice.L_notes = {Note_at({0}, 100), Note_at({1}, 90)};
  const std::string text = Report(0, lattice);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(text.rfind(heading + "Number of notes: N = 2\n  key_ref=62\n  X0=60\n---------------------\n ch_in=0\n", 0), 0u)
      << text;
  const std::string record_end = " col=-65536\n\n......................\n";
  const std::size_t first = text.find(record_end);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find(record_end, first + 1), std::string::npos);
  // The last record's ending must also be the end of the text, with nothing after the dots.
  EXPECT_EQ(text.size(), text.rfind(record_end) + record_end.size());
}
