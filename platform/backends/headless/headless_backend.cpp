#include "platform/backends/headless/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/host.h"

namespace velta::platform {

namespace {

// Longest sleep of one wait, so that a real-clock run stays responsive.
constexpr std::uint64_t kMaxSleepMs = 50;

class HeadlessBackend final : public Backend {
 public:
  // The host snapshots from the frame source itself.
  void Present(const FrameView&, const MouseDevice&) override {}

  // No input arrives here; on the real clock the wait sleeps towards its
  // deadline so that a waiting program costs no CPU.
  bool Wait(Host& host, std::optional<std::uint64_t> deadlineMs) override {
    if (host.clock.IsVirtual()) return false;
    std::uint64_t now = host.Now();
    std::uint64_t ms = kMaxSleepMs;
    if (deadlineMs) ms = std::min(*deadlineMs > now ? *deadlineMs - now : 0, kMaxSleepMs);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return false;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace velta::platform
