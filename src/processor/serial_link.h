#pragma once
// The serial port of the slide-flute servo: 9600 baud, 8 data bits, no parity, one stop bit, no flow control,
// raw bytes both ways.
#include <string>

// Opens path non-blocking, without making it the controlling terminal, and sets the line up. Returns the
// descriptor, or -1 with the failure's text (message, ": ", the system's error text) in report.
int init_serialport(const std::string& path, std::string& report);

// Writes one byte. Returns 0, or the system's error number with the failure's text in report.
int write_serialport(int fd, unsigned char byte, std::string& report);
