/*
 * Sets up a composer instance and serves its page: control texts, the file name, the outside
 * editor and clicks on the routing grid, along with the default clock. A click takes two steps:
 * Record_click converts pixels to grid coordinates and leaves them pending, then Apply_click
 * consumes them and toggles a cell. The editor's hub is called only while both p_com and
 * markov_hub are set. Edit_file goes through the Markov_launch pointer, so the launcher can be
 * replaced.
 */
#include "composer/markov.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>

extern char** environ;

namespace {
std::string Login_name() {
  if (const char* user = std::getenv("USER")) return user;
  if (const char* login = getlogin()) return login;
  return "";
}

// Gives an empty string when uname fails, which callers then treat like any system other than
// Linux.
std::string System_name() {
  utsname u{};
  return uname(&u) == 0 ? u.sysname : "";
}

double Steady_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits in pieces of at most an hour, so that any t (a huge one, infinity) makes a valid deadline; never
// returns before Steady_now() has reached t unless woken.
bool Steady_sleep_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, double t,
                        const std::function<bool()>& wake) {
  for (;;) {
    // Tested before the deadline, so a wake condition that already holds wins even when t is past.
    if (wake()) return true;
    const double left = t - Steady_now();
    // Written as a negation so that a NaN deadline also ends the wait.
    if (!(left > 0.0)) return false;
    // A t two and a half hours away is waited for in pieces of 1, 1 and 0.5 hours. The cast rounds
    // down, so a piece may end slightly early; the loop then measures again.
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(left, 3600.0)));
    if (cv.wait_until(lock, std::chrono::steady_clock::now() + step, wake)) return true;
  }
}
}  // namespace

const markov_clock_ops markov_steady_clock = {Steady_now, Steady_sleep_until};

Markov::Markov() : grid_plugins(std::size_t(N_grid)) {
  const std::string home = System_name() == "Linux" ? "/home/" : "/Users/";
  nom_fichier_markov = home + Login_name() + "/lirvane/params_markov/test_change_notes.markov";
  for (int i = 0; i < N_grid; ++i) {
    // Atomics can be neither copied nor moved, so each row is built at full size and handed over
    // whole.
    grid_plugins[std::size_t(i)] = std::vector<std::atomic<int>>(std::size_t(N_grid));
    // Starts as the diagonal: instance i receives graph i and no other.
    for (int g = 0; g < N_grid; ++g) grid_plugins[std::size_t(i)][std::size_t(g)] = i == g ? 1 : 0;
  }
}

Markov::~Markov() { Shutdown(); }

void Markov::Show_controls() {
  if (!p_com || !markov_hub) return;
  if (markov_hub->Show_start_text) markov_hub->Show_start_text(p_com, etat_composer != 0 ? "Stop" : "Start");
  if (markov_hub->Show_sus) markov_hub->Show_sus(p_com, opt_sus != 0 ? 1 : 0);
}

void Markov::Set_file_name(const std::string& path) {
  nom_fichier_markov = path;
  if (p_com && markov_hub && markov_hub->Show_file_name) markov_hub->Show_file_name(p_com, path);
}

void Markov::Test_note_on() { std::cout << "Send note on key =" << 60 << "  ch=" << 0 << " vol=" << 100 << std::endl; }

std::vector<std::string> Markov_editor_command(const std::string& system_name, const std::string& path) {
  if (system_name == "Linux") {
    if (path.empty()) return {"emacs"};
    return {"emacs", "--", path};  // after "--" every argument is a file, "--eval=..." too
  }
  if (path.empty()) return {"open", "-a", "TextEdit"};
  // A leading '-' would be taken by open as an option; "./-a.markov" names the same file as
  // "-a.markov". path is not empty here, so path[0] exists.
  return {"open", "-a", "TextEdit", path[0] == '-' ? "./" + path : path};
}

bool Markov_launch_detached(const std::vector<std::string>& argv) {
  static std::mutex mtx;
  static std::vector<pid_t> children;  // reaped at the next launch once they have ended
  std::lock_guard<std::mutex> lock(mtx);
  // waitpid with WNOHANG returns 0 only while the child still runs, so ended children are
  // collected and dropped without blocking, as are those it reports an error for.
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                 children.end());
  if (argv.empty()) return false;
  // The pointers lead into argv's own strings, which outlive the call; the list must end with a
  // null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  children.push_back(pid);
  return true;
}

bool (*Markov_launch)(const std::vector<std::string>& argv) = Markov_launch_detached;

void Markov::Edit_file() {
  const std::string system = System_name();
  std::cout << "  getOperatingSystemName()=" << system << std::endl;
  if (Markov_launch) Markov_launch(Markov_editor_command(system, nom_fichier_markov));
}

void Markov::Record_click(double px, double py) {
  // A click not yet applied is kept and later ones are dropped until Apply_click clears it.
  if (click_pending == 1) return;
  if (canvas.width <= 0 || canvas.height <= 0) return;
  mouse_px = int(std::lround(px));
  mouse_py = int(std::lround(py));
  const double W = canvas.width, H = canvas.height;
  mouse_x = canvas.x_min + (canvas.x_max - canvas.x_min) * mouse_px / W;
  // Pixel rows count downwards and y upwards, hence H - mouse_py: with H = 100, y from 0 to 5 and
  // py = 20, mouse_y is 4.
  mouse_y = canvas.y_min + (canvas.y_max - canvas.y_min) * (H - mouse_py) / H;
  click_pending = 1;
}

int Markov::Apply_click(int* graph) {
  if (click_pending == 0) return -1;
  // Cleared before the range test, so a click outside the grid does not block the next one.
  click_pending = 0;
  const double fx = std::floor(mouse_x), fy = std::floor(mouse_y);
  // Checked while still a double, because converting NaN or a huge value to int is undefined.
  // floor turns -0.5 into -1, which is refused, where a plain cast would give cell 0.
  if (!(fx >= 0 && fx < N_grid && fy >= 0 && fy < N_grid)) return -1;
  const int i = int(fx), g = int(fy);
  std::atomic<int>& cell = grid_plugins[std::size_t(i)][std::size_t(g)];
  cell = cell == 0 ? 1 : 0;
  if (graph) *graph = g;
  return i;
}
