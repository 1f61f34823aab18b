// The slide-flute servo: its serial link, its step on each GUI tick and the position-to-pitch model.
#include <cerrno>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "processor/pitch.h"
#include "processor/serial_link.h"
#include "tuning/alert.h"

#ifdef __APPLE__
#include <dirent.h>
#include <cstring>
#endif

static const char* const linux_default_device = "/dev/ttyUSB0";

std::string Pitch::Default_serial_device() {
#ifdef __APPLE__
  // The adapter's device is named after its driver and serial number; take the first one present.
  std::string found;
  if (DIR* dir = opendir("/dev")) {
    while (dirent* e = readdir(dir)) {
      const char* name = e->d_name;
      if (std::strncmp(name, "cu.usbserial", 12) == 0 || std::strncmp(name, "cu.usbmodem", 11) == 0)
        if (found.empty() || found > name) found = name;
    }
    closedir(dir);
  }
  return found.empty() ? "/dev/cu.usbserial" : "/dev/" + found;
#else
  return linux_default_device;
#endif
}

void Pitch::Sleep(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

void Pitch::Close_serialport() {
  if (fd != -1) close(fd);
  fd = -1;
}

void Pitch::set_slider_to_pos() {
  if (fd == -1) {
    // A path the user chose is kept; the empty path and the Linux default stand for this system's default.
    if (nom_fichier_USB.empty() || nom_fichier_USB == linux_default_device) nom_fichier_USB = Default_serial_device();
    std::string report;
    fd = init_serialport(nom_fichier_USB, report);
    if (fd == -1) {
      // Told once per device chosen (console and alert), and no wait: the slider and the servo step call
      // this on every move.
      if (serial_reported != nom_fichier_USB) {
        std::cerr << report << std::endl;
        Show_alert("Error", report, {}, nullptr);
      }
      serial_reported = nom_fichier_USB;
      return;  // the move is dropped
    }
    serial_reported.clear();  // a later loss of this device is news again
    // The servo's controller restarts when its port opens; give it time before the first byte.
    pause_after_open(std::chrono::milliseconds(500));
  }
  const int hi = pos_max < 1 ? 1 : pos_max > 255 ? 255 : pos_max;
  const int byte = pos < 1 ? 1 : pos > hi ? hi : pos;
  std::string report;
  const int error = write_serialport(fd, static_cast<unsigned char>(byte), report);
  if (error == 0) {
    new_settings = 1;  // the next GUI tick carries pos to the audio side
    return;
  }
  std::cerr << report << std::endl;
  // A full output queue loses only this move; any other failure (the adapter unplugged) closes the port,
  // which the next move opens again.
  if (error != EAGAIN && error != EWOULDBLOCK) Close_serialport();
}

void Pitch::Servo_step() {
  if (opt_slide_flute != 2 || opt_detect_pitch == 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (!(period > 0 && pos_target >= 0 &&
        std::chrono::duration<double>(now - t_move).count() > duree_min_coulisse))
    return;
  const double next = pos_target * rate_cv + pos * (1.0 - rate_cv);
  if (next > -1.0e9 && next < 1.0e9) pos = int(next);  // a broken rate_cv leaves the servo where it is
  set_slider_to_pos();
  t_move = std::chrono::steady_clock::now();
}

double Pitch::convert_pos_to_pitch(int p) {
  const double c = (pitch_detected - 60.0) / 31.0;
  const double span = c * Dx2 + (1.0 - c) * Dx1;  // Dx1 at pitch 60, Dx2 at pitch 91, linear beyond
  if (pos_max == pos_min) return pitch_detected;  // a slide without range does not move the pitch
  return pitch_detected - span * (p - pos) / double(pos_max - pos_min);
}
