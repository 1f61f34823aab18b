// The slide-flute servo link, with a pseudo-terminal standing in for the servo's USB serial device.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "../support/servo_pty.h"
#include "../tuning/alert_recorder.h"
#include "processor/pitch.h"

namespace {

// Pauses the link asked for after opening the port, counted instead of waited.
int pauses = 0;
// Installed as pause_after_open, so opening the port costs no real time, while the requested
// length of 500 ms is still checked at each call.
void Count_pause(std::chrono::milliseconds d) {
  EXPECT_EQ(d, std::chrono::milliseconds(500));
  pauses++;
}

// Each test gets a fresh pseudo-terminal and a Pitch pointed at it. p is declared after servo, so
// it is destroyed first, while servo still exists.
struct SlideFlute : ::testing::Test {
  Servo servo;
  Pitch p{0};
  void SetUp() override {
    ASSERT_FALSE(servo.path.empty()) << "openpty failed";
    p.nom_fichier_USB = servo.path;
    p.pause_after_open = Count_pause;
    // The counter is global and outlives the fixture, so a test that counts pauses needs it back
    // at 0.
    pauses = 0;
  }
  // Sets the state in which Servo_step moves the slide: following mode, detection on, a pitch and
  // a target. It writes all five fields, so calling it again also undoes what a test changed in
  // them.
  void Following(int pos, int target) {
    p.opt_slide_flute = 2;
    p.opt_detect_pitch = 1;
    p.period = 100.0;
    p.pos = pos;
    p.pos_target = target;
  }
};

}  // namespace

TEST_F(SlideFlute, EachMoveSendsOnePositionByteLimitedToOneToPosMax) {
  // The byte is held within 1 to 80: 0 and -7 both leave as 1, 200 leaves as 80, and 40 and 80
  // pass unchanged.
  for (const auto& [pos, byte] : std::vector<std::pair<int, int>>{{40, 40}, {0, 1}, {-7, 1}, {200, 80}, {80, 80}}) {
    p.pos = pos;
    // Cleared before each move, so that the 1 found afterwards was set by this move and not by an
    // earlier one.
    p.new_settings = 0;
    p.set_slider_to_pos();
    EXPECT_EQ(servo.Received(), std::vector<int>{byte}) << "pos " << pos;
    EXPECT_EQ(p.new_settings, 1) << "pos goes to the audio side";
  }
  EXPECT_EQ(pauses, 1) << "the servo's controller gets its pause once, when the port opens";
  EXPECT_EQ(p.nom_fichier_USB, servo.path) << "the chosen device is kept";

  // The settings are read back through the link's own descriptor: 9600 baud, 8 data bits, no
  // parity, one stop bit, no software flow control and no line editing, echo or output processing
  // that could alter a position byte.
  termios t;
  ASSERT_EQ(tcgetattr(p.fd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHOE | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // With VMIN 0 and VTIME 20, counted in tenths of a second, a read gives up after 2 s instead of
  // blocking forever.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 20);
}

TEST_F(SlideFlute, ServoStepsMoveAShareOfTheRemainingDistance) {
  p.duree_min_coulisse = -1.0;  // no minimum interval: every step moves
  Following(20, 60);
  for (int i = 0; i < 9; i++) p.Servo_step();
  // Each step adds 0.3 of the remaining distance and drops the fraction of the new position: 20 +
  // 12 = 32, then 32 + 8.4 gives 40. Rising, the slide stops short of 60, because 57 + 0.9 is cut
  // back to 57; that unchanged position is still sent.
  EXPECT_EQ(servo.Received(), (std::vector<int>{32, 40, 46, 50, 53, 55, 56, 57, 57}));
  Following(60, 20);
  for (int i = 0; i < 9; i++) p.Servo_step();
  // Falling, the dropped fraction helps the slide along: 48 - 8.4 = 39.6 gives 39, and at the end
  // 21 - 0.3 = 20.7 gives 20, so the target is reached exactly.
  EXPECT_EQ(servo.Received(), (std::vector<int>{48, 39, 33, 29, 26, 24, 22, 21, 20}));
}

TEST_F(SlideFlute, ServoMovesAtOnceThenWaitsTheMinimumInterval) {
  Following(20, 60);
  p.Servo_step();  // the first step after construction moves at once
  p.Servo_step();
  p.Servo_step();
  EXPECT_EQ(servo.Received(), std::vector<int>{32});
  // Moving the time of the last move back stands in for waiting. The next byte is 40, one step on
  // from 32, so the two steps that came too early did not change the position either.
  p.t_move -= std::chrono::milliseconds(450);
  p.Servo_step();
  EXPECT_EQ(servo.Received(), std::vector<int>{40});
}

TEST_F(SlideFlute, ServoStaysWithoutFollowingModeDetectionPitchOrTarget) {
  // Without a minimum interval, elapsed time cannot be the reason why a step does nothing.
  p.duree_min_coulisse = -1.0;
  struct Case {
    const char* name;
    void (*set)(Pitch&);
  };
  for (const Case& c : {Case{"servo by hand", [](Pitch& q) { q.opt_slide_flute = 1; }},
                        Case{"detection off", [](Pitch& q) { q.opt_detect_pitch = 0; }},
                        Case{"no pitch", [](Pitch& q) { q.period = 0.0; }},
                        Case{"no target", [](Pitch& q) { q.pos_target = -1; }}}) {
    // Restores the full following state before each case breaks a single condition, so each
    // condition is shown to stop the servo by itself.
    Following(20, 60);
    c.set(p);
    p.Servo_step();
    EXPECT_EQ(p.pos, 20) << c.name;
    EXPECT_EQ(p.fd, -1) << c.name << ": the port is not even opened";
  }
}

TEST(SlideFluteModel, PositionToPitch) {
  Pitch p(0);
  p.pos = 40;
  p.pitch_detected = 60.0;
  // Moving the slide out lowers the pitch: 40 positions from pos are worth 0.65 semitone at pitch
  // 60, but 0.8 at pitch 91, so the slope depends on the detected pitch.
  EXPECT_NEAR(p.convert_pos_to_pitch(80), 59.35, 1e-12);
  EXPECT_NEAR(p.convert_pos_to_pitch(0), 60.65, 1e-12);
  EXPECT_DOUBLE_EQ(p.convert_pos_to_pitch(40), 60.0);
  p.pitch_detected = 91.0;
  EXPECT_NEAR(p.convert_pos_to_pitch(0), 91.8, 1e-12);
  p.pos_max = p.pos_min = 30;  // a slide without range
  EXPECT_DOUBLE_EQ(p.convert_pos_to_pitch(0), 91.0);
}

// Without a servo every slider step would try again: one report, no wait, the move dropped.
TEST(SlideFluteLink, MissingDeviceIsReportedOnceAndDoesNotStallTheMoves) {
  Pitch p(0);
  p.pause_after_open = Count_pause;
  // This test does not use the fixture, so it has to install the pause hook and clear the shared
  // counter itself.
  pauses = 0;
  p.nom_fichier_USB = "/nonexistent/ttyUSB9";
  testing::internal::CaptureStderr();
  for (int i = 0; i < 10; i++) {
    p.pos = 10 + i;
    p.set_slider_to_pos();
  }
  // The whole captured text is compared, so a second report from any of the ten moves would fail
  // here.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "init_serialport: Unable to open port : " + std::string(strerror(ENOENT)) + "\n");
  EXPECT_EQ(pauses, 0) << "ten failed moves, not ten half-second waits";
  EXPECT_EQ(p.fd, -1);
  EXPECT_EQ(p.new_settings, 0);

  Servo servo;  // plugged in: the next move gets through, and a later loss is reported again
  p.nom_fichier_USB = servo.path;
  p.set_slider_to_pos();
  // pos still holds the value of the last dropped move, 10 + 9 = 19, and that is what the first
  // successful move sends.
  EXPECT_EQ(servo.Received(), std::vector<int>{19});
  EXPECT_EQ(pauses, 1);
  // The port has to be closed first; with a descriptor still open, the next move would have no
  // reason to open the new path.
  p.Close_serialport();
  p.nom_fichier_USB = "/nonexistent/ttyUSB9";
  testing::internal::CaptureStderr();
  p.set_slider_to_pos();
  p.set_slider_to_pos();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to open port"), std::string::npos);
}

// Choosing another device that is missing too is news; moving again on the same one is not.
TEST(SlideFluteLink, EachMissingDeviceChosenIsReportedOnce) {
  Alert_recorder alerts;
  Pitch p(0);
  p.pause_after_open = Count_pause;
  const std::string unable = "init_serialport: Unable to open port : " + std::string(strerror(ENOENT)) + "\n";
  // The last row returns to the first device and expects a report again: a device counts as
  // already reported only until another one is chosen.
  const struct {
    const char* path;
    int reports;
  } moves[] = {{"/nonexistent/ttyUSB1", 1}, {"/nonexistent/ttyUSB1", 0}, {"/nonexistent/ttyUSB2", 1},
               {"/nonexistent/ttyUSB2", 0}, {"/nonexistent/ttyUSB1", 1}};
  for (const auto& m : moves) {
    p.nom_fichier_USB = m.path;
    testing::internal::CaptureStderr();
    p.set_slider_to_pos();
    p.set_slider_to_pos();
    std::string expected;
    for (int i = 0; i < m.reports; i++) expected += unable;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << m.path;
    EXPECT_EQ(p.fd, -1);
  }
  // The user is told the same, once per report, with one "OK" button.
  ASSERT_EQ(alerts.shown().size(), 3u);
  for (const Recorded_alert& a : alerts.shown()) {
    EXPECT_EQ(a.message + "\n", unable);
    EXPECT_TRUE(a.buttons.empty());
  }
}

// /dev/null opens without error, so the refusal comes from reading the terminal attributes, which
// fails with ENOTTY. The descriptor must not be kept after that.
TEST(SlideFluteLink, DeviceThatIsNoTerminalIsRefused) {
  Alert_recorder alerts;
  Pitch p(0);
  p.nom_fichier_USB = "/dev/null";
  testing::internal::CaptureStderr();
  p.set_slider_to_pos();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "init_serialport: Couldn't get term attributes: " + std::string(strerror(ENOTTY)) + "\n");
  EXPECT_EQ(p.fd, -1);
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].message.rfind("init_serialport: Couldn't get term attributes", 0), 0u);
}

TEST(SlideFluteLink, EmptyPathTakesTheSystemDefaultDevice) {
  Pitch p(0);
  EXPECT_EQ(p.nom_fichier_USB, "/dev/ttyUSB0");
  struct stat st;
  // With a real device present the move would open it and send it a position, so the test is
  // skipped.
  if (stat(Pitch::Default_serial_device().c_str(), &st) == 0) GTEST_SKIP() << "a real serial device is present";
  p.nom_fichier_USB = "";
  testing::internal::CaptureStderr();
  p.set_slider_to_pos();
  // Ends the capture and discards the text; the failed open is expected here and only the path
  // filled in matters.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.nom_fichier_USB, Pitch::Default_serial_device());
}

TEST_F(SlideFlute, FailedWriteIsReportedAndTheNextMoveOpensAgain) {
  p.pos = 30;
  p.set_slider_to_pos();
  ASSERT_EQ(servo.Received(), std::vector<int>{30});
  servo.Unplug();
  p.new_settings = 0;
  testing::internal::CaptureStderr();
  p.set_slider_to_pos();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.rfind("Erreur de write: ", 0), 0u) << report;
  EXPECT_EQ(p.fd, -1);
  EXPECT_EQ(p.new_settings, 0);

  Servo again;
  // The failed write left fd at -1 and pos at 30, so a new path is enough for the next move to
  // open the port and send 30.
  p.nom_fichier_USB = again.path;
  p.set_slider_to_pos();
  EXPECT_EQ(again.Received(), std::vector<int>{30});
}

TEST_F(SlideFlute, DestroyingThePitchClosesThePort) {
  int fd;
  {
    Pitch q(0);
    q.pause_after_open = Count_pause;
    q.nom_fichier_USB = servo.path;
    q.set_slider_to_pos();
    fd = q.fd;
    // Needed for the checks below to mean anything: fcntl on -1 also fails with EBADF, so a port
    // that never opened would pass them.
    ASSERT_NE(fd, -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}
