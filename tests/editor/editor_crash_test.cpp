// Saving never loses the facts file: a save killed at any moment leaves the
// old file or the new one, whole; a save onto a full file system leaves the
// old one and says so.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/facts.h"
#include "editor/state.h"
#include "platform/codepage.h"
#include "tests/editor/editor_run.h"

namespace velta {
namespace {

using testing::EditorDrive;
using testing::TextsWith;

namespace fs = std::filesystem;

// Every country's name ending in "#", or its name as it was read.
void Mark(CountryTable& table, bool marked) {
  static std::vector<std::string> read;
  if (read.empty())
    for (Word c = 1; c <= table.countryCount; ++c) read.push_back(table.entries[c - 1]->name);
  for (Word c = 1; c <= table.countryCount; ++c)
    table.entries[c - 1]->name = marked ? read[c - 1].substr(0, kCountryNameLength - 1) + "#" : read[c - 1];
}

TEST(EditorCrash, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  EditorDrive drive;
  fs::copy_file(fs::path(VELTA_SOURCE_DATA_DIR) / "AFRIKA.FAK", drive / "AFRIKA.FAK");
  const std::string old = drive.Read("AFRIKA.FAK");
  // The new contents, and how long one save takes.
  std::chrono::microseconds oneSave{};
  testing::RunEditorPiece(drive, "", [&] {
    ASSERT_TRUE(LoadEditorFacts(Editor().table, "AFRIKA"));
    Mark(Editor().table, true);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveEditorFacts(Editor().table, "AFRIKA"));
    oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    FreeEditorTable(Editor().table);
  });
  const std::string renamed = drive.Read("AFRIKA.FAK");
  ASSERT_NE(renamed, old);

  std::mt19937 random(12);
  std::uniform_int_distribution<long> moment(0, 4 * std::max<long>(oneSave.count(), 200));
  int sawOld = 0, sawNew = 0;
  constexpr int kKills = 60;
  for (int i = 0; i < kKills; ++i) {
    drive.Write("AFRIKA.FAK", old);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the new and the old contents by turns until it is killed.
      ::close(ready[0]);
      testing::RunEditorPiece(drive, "", [&] {
        CountryTable& table = Editor().table;
        if (!LoadEditorFacts(table, "AFRIKA")) ::_exit(2);
        if (::write(ready[1], "r", 1) != 1) ::_exit(2);
        for (bool marked = true;; marked = !marked) {
          Mark(table, marked);
          SaveEditorFacts(table, "AFRIKA");
        }
      });
      ::_exit(2);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving process did not start";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";
    const std::string now = drive.Read("AFRIKA.FAK");
    if (now == old) ++sawOld;
    else if (now == renamed) ++sawNew;
    else ADD_FAILURE() << "after kill " << i << " the facts file is neither the old nor the new one ("
                       << now.size() << " bytes)";
  }
  // The kills fell both before and after a save had taken effect.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  std::printf("[ kills    ] %d: old file %d times, new file %d times; one save %lld us\n", kKills, sawOld, sawNew,
              static_cast<long long>(oneSave.count()));
}

// Two editors saving the same file at once, each its own contents over and
// over: the facts file is at every moment one of the files saved, whole;
// a save that meets the other's is held back or refused, never mixed.
TEST(EditorCrash, TwoEditorsSavingAtOnceLeaveOneWholeFile) {
  EditorDrive drive;
  const std::string header = FromUtf8("Т\r\n*\r\n");
  auto facts = [&](const char* name) {
    std::string s = header;
    for (int c = 0; c < 40; ++c) s += FromUtf8(name) + std::to_string(c) + "\r\n**\r\n";
    return s;
  };
  const std::string old = facts("Старая");
  drive.Write("F.FAK", old);
  const std::string saved[2] = {facts("Первая"), facts("Вторая")};
  constexpr int kSaves = 150;
  pid_t children[2];
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    if (children[i] != 0) continue;
    ::close(ready[0]);
    // A refused save shows a warning, which a key takes away.
    testing::RunEditorPiece(drive, testing::Keys("Enter", kSaves), [&] {
      CountryTable& table = Editor().table;
      if (!LoadEditorFacts(table, "F")) ::_exit(2);
      for (Word c = 1; c <= table.countryCount; ++c)
        table.entries[c - 1]->name = FromUtf8(i == 0 ? "Первая" : "Вторая") + std::to_string(c - 1);
      if (::write(ready[1], "r", 1) != 1) ::_exit(2);
      for (int n = 0; n < kSaves; ++n) SaveEditorFacts(table, "F");
      ::_exit(0);
    });
    ::_exit(3);
  }
  ::close(ready[1]);
  char byte = 0;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "a saving process did not start";
  ::close(ready[0]);
  int seen = 0, wrong = 0;
  std::string wrongOne;
  for (int running = 2; running > 0;) {
    const std::string now = drive.Read("F.FAK");
    ++seen;
    if (now != old && now != saved[0] && now != saved[1] && wrong++ == 0) wrongOne = now;
    for (pid_t& child : children) {
      int status = 0;
      if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saving process failed";
        child = 0;
        --running;
      }
    }
  }
  const std::string last = drive.Read("F.FAK");
  EXPECT_TRUE(last == saved[0] || last == saved[1]) << last.size() << " bytes";
  EXPECT_EQ(wrong, 0) << "of " << seen << " readings; one of " << wrongOne.size() << " bytes";
  EXPECT_FALSE(drive.Exists("F.BAK"));
}

// Mounts a tmpfs of `size` on `dir` in a mount namespace of this process
// alone; false when the machine does not allow it.
bool MountSmallTmpfs(const std::string& dir, const char* size) {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("velta-test", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

// Fills the file system of `dir` until nothing more can be written.
void Fill(const std::string& dir) {
  const int fd = ::open((dir + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, '\0');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

TEST(EditorCrash, ASaveOntoAFullFileSystemLeavesTheFileAndSaysSo) {
  EditorDrive place;
  const std::string fixture = FromUtf8("Т\r\n*\r\nАльфа\r\n*\r\nСтолица\r\n100\r\n<>\r\nАльфа-город\r\n**\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!MountSmallTmpfs(place.path(), "256k")) ::_exit(77);
    for (const char* file : {"KvEga.Com", "KvCga.Com"})
      fs::copy_file(fs::path(VELTA_SOURCE_DATA_DIR) / file, place / file);
    std::ofstream(place / "EUROPA.FAK", std::ios::binary) << fixture;
    Fill(place.path());
    const auto r = testing::RunEditorProgram(place,
                                             "key Enter\nkey Enter\nkey Enter\ntype !\nkey Esc\nkey Esc\nkey j\n"
                                             "key Enter\nkey Enter\nkey Esc\nkey j\n");
    int failures = 0;
    if (r.status != 0) failures |= 1;
    if (TextsWith(r.trace, "Сохpанить не удалось").size() != 1) failures |= 2;
    if (TextsWith(r.trace, "Ошибка в файле данных").size() != 1) failures |= 4;
    if (place.Read("EUROPA.FAK") != fixture) failures |= 8;
    ::_exit(failures);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this machine does not let a test mount a small tmpfs";
  const int failures = WEXITSTATUS(status);
  EXPECT_EQ(failures & 1, 0) << "the editor did not end normally";
  EXPECT_EQ(failures & 2, 0) << "no \"Сохpанить не удалось\"";
  EXPECT_EQ(failures & 4, 0) << "no warning naming the write error";
  EXPECT_EQ(failures & 8, 0) << "the facts file changed";
}

}  // namespace
}  // namespace velta
