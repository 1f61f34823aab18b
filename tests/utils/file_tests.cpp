// The whole-or-nothing file writer and the chooser's headless stand-in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"
#include "utils/file_chooser.h"
#include "utils/safe_file.h"

namespace fs = std::filesystem;

namespace {
auto text(const std::string& s) {
  return [s](std::ostream& os) { os << s; };
}
std::size_t entries(const fs::path& dir) {
  return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}
}  // namespace

TEST(Safe_file, WritesNewFileAndReplacesOldOneKeepingItsMode) {
  TempDir dir;
  std::string path = dir.str() + "/list.txt";
  std::string error;
  ASSERT_TRUE(Write_file_safely(path, text("first\n"), &error)) << error;
  EXPECT_EQ(dir.read("list.txt"), "first\n");
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));

  chmod(path.c_str(), 0640);
  ASSERT_TRUE(Write_file_safely(path, text("second, longer\n"), &error)) << error;
  EXPECT_EQ(dir.read("list.txt"), "second, longer\n");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  EXPECT_EQ(entries(dir.path), 1u) << "no temporary file is left beside it";
}

TEST(Safe_file, LinkKeptAndTheFileItPointsAtReplaced) {
  TempDir dir;
  dir.write("real.txt", "old");
  fs::create_symlink("real.txt", dir.path / "link.txt");
  ASSERT_TRUE(Write_file_safely(dir.str() + "/link.txt", text("new")));
  EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));
  EXPECT_EQ(dir.read("real.txt"), "new");
}

// Each failure is reported with a reason and leaves what was there as it was, with no temporary file.
TEST(Safe_file, FailuresKeepTheOldContent) {
  TempDir dir;
  dir.write("old.txt", "old content\n");
  fs::create_directory(dir.path / "a_folder");
  struct Case {
    const char* name;
    std::string path;
    std::function<void(std::ostream&)> write;
    const char* reason;
  } cases[] = {
      {"content failed", dir.str() + "/old.txt",
       [](std::ostream& os) {
         os << "half";
         os.setstate(std::ios::badbit);
       },
       "content"},
      {"target is a folder", dir.str() + "/a_folder", text("x"), "Cannot replace"},
      {"folder missing", dir.str() + "/none/list.txt", text("x"), "temporary"},
      {"no name", "", text("x"), "No file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Write_file_safely(c.path, c.write, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(dir.read("old.txt"), "old content\n") << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path / "a_folder")) << c.name;
    EXPECT_EQ(entries(dir.path), 2u) << c.name;
  }
}

TEST(File_chooser, HeadlessStandInAnswersCancelAtOnce) {
  ASSERT_EQ(Choose_file, Choose_file_on_console);
  for (File_dialog kind : {File_dialog::open, File_dialog::save}) {
    std::string answer = "unset";
    testing::internal::CaptureStdout();
    Choose_file(kind, "Temperaments", [&](const std::string& path) { answer = path; });
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer, "");
    EXPECT_NE(printed.find("Temperaments"), std::string::npos);
  }
}
