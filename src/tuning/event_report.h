#pragma once
// The event report: the sounding notes of a lattice copy written as text, as note records (details 0) or
// as a chord in the composition file's two note forms (details 1); other values write the heading only.
#include <chrono>
#include <ostream>

class Lirvane;

// now: the wall-clock time of the date line; from_start: the seconds shown as the time since the
// instance's start.
void Print_event(std::ostream& out, int details, const Lirvane& lattice, int key_ref,
                 std::chrono::system_clock::time_point now, double from_start);
