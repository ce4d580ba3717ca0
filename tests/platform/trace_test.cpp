/*
 * Checks the trace's event lines, both kept in memory and written to a file, the escaping done by
 * JsonString, and what remains when the file can take no more. The file tests let the trace go out
 * of scope before they read its file back.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fstream>
#include <sstream>

#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

using namespace velta::literals;

TEST(Trace, EventsAreExactJsonLines) {
  Trace trace;
  trace.KeepInMemory();
  trace.Text(12, 0, 336, 15, "Выход"_cp866);
  trace.Text(13, 8, 0, 1, "◄─┘ \x07"_cp866);
  trace.Console(14, "Hittar ingen fil");
  trace.Exit(15, 3);
  EXPECT_EQ(trace.Lines(),
            "{\"t\":12,\"ev\":\"text\",\"x\":0,\"y\":336,\"colour\":15,\"s\":\"Выход\"}\n"
            "{\"t\":13,\"ev\":\"text\",\"x\":8,\"y\":0,\"colour\":1,\"s\":\"◄─┘ •\"}\n"
            "{\"t\":14,\"ev\":\"console\",\"s\":\"Hittar ingen fil\"}\n"
            "{\"t\":15,\"ev\":\"exit\",\"code\":3}\n");
}

TEST(Trace, JsonStringEscapes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"1\n2\r3\t4", "\"1\\n2\\r3\\t4\""},
      {"\x07\x1B", "\"\\u0007\\u001b\""},
      {"Läsfel ◄", "\"Läsfel ◄\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(JsonString(c.in), c.out);
  }
}

TEST(Trace, WritesToItsFileAndNothingWhenInactive) {
  velta::testing::TempDir dir;
  {
    Trace trace;
    ASSERT_TRUE(trace.OpenFile(dir / "run.jsonl"));
    trace.Exit(7, 0);
    // Events that go to a file are not kept in memory as well.
    EXPECT_EQ(trace.Lines(), "");
  }
  EXPECT_EQ(dir.Read("run.jsonl"), "{\"t\":7,\"ev\":\"exit\",\"code\":0}\n");

  // With neither memory nor a file chosen, events are dropped without an error.
  Trace off;
  EXPECT_FALSE(off.OpenFile(""));
  EXPECT_FALSE(off.Active());
  off.Exit(1, 1);
  EXPECT_EQ(off.Lines(), "");
}

// A file that stops taking bytes (a full disk) keeps the whole lines before
// that, and the trace says why it stopped.
TEST(Trace, AFullFileKeepsWholeLinesAndSaysSo) {
  velta::testing::TempDir dir;
  struct rlimit before;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default this signal ends the process when a write passes the size limit; ignored, it lets
  // the write fail with an error instead.
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 70;  // two exit lines of 32 bytes and a part of the third
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  {
    Trace trace;
    ASSERT_TRUE(trace.OpenFile(dir / "run.jsonl"));
    for (int t = 0; t < 5; ++t) trace.Exit(t, 0);
    error = trace.FileError();
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(error.empty());
  // Each line is 29 bytes, so two take 58 of the 70; the 12 bytes of the third that would still
  // fit must not remain.
  EXPECT_EQ(dir.Read("run.jsonl"), "{\"t\":0,\"ev\":\"exit\",\"code\":0}\n{\"t\":1,\"ev\":\"exit\",\"code\":0}\n");

  Trace full;
  ASSERT_TRUE(full.OpenFile("/dev/full"));
  full.Exit(1, 0);
  // Writes to /dev/full fail with ENOSPC, and the error is known right after the event, while the
  // trace is still open.
  EXPECT_EQ(full.FileError(), std::strerror(ENOSPC));
}

}  // namespace
}  // namespace velta::platform
