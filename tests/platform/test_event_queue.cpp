// The queue that hands calls to the GUI thread: every call posted while it
// is open runs once, on the thread that runs the queue, in the order posted;
// the wake pipe says when there is work; a closed queue runs nothing and
// lets every waiting caller go.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/event_queue.h"

namespace {

bool wake_readable(const EventQueue& q) {
  pollfd p{q.wake_fd(), POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(EventQueue, CallsFromManyThreadsRunOnceInTheirOrderOnTheRunner) {
  EventQueue q;
  q.open();
  EXPECT_FALSE(wake_readable(q));
  constexpr int THREADS = 4, CALLS = 500;
  std::vector<std::vector<int>> seen(THREADS);  // touched by the runner alone
  std::atomic<int> wrong_thread{0};
  const std::thread::id runner = std::this_thread::get_id();
  std::vector<std::thread> posters;
  for (int t = 0; t < THREADS; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < CALLS; ++i)
        q.post([&, t, i] {
          if (std::this_thread::get_id() != runner) wrong_thread.fetch_add(1);
          seen[t].push_back(i);
        });
    });
  for (auto& p : posters) p.join();
  EXPECT_TRUE(wake_readable(q));
  q.run_posted();
  EXPECT_FALSE(wake_readable(q)) << "the wake bytes are drained";
  EXPECT_EQ(wrong_thread.load(), 0);
  for (int t = 0; t < THREADS; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(CALLS)) << "thread " << t;
    for (int i = 0; i < CALLS; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  q.run_posted();  // nothing twice
  EXPECT_EQ(seen[0].size(), static_cast<std::size_t>(CALLS));
}

TEST(EventQueue, PostAndWaitReturnsOnceTheCallHasRun) {
  EventQueue q;
  q.open();
  std::atomic<bool> ran{false}, returned{false};
  std::thread caller([&] {
    q.post_and_wait([&] { ran = true; });
    returned = true;
  });
  // The runner serves the queue as the GUI thread's event loop would.
  while (!returned) {
    pollfd p{q.wake_fd(), POLLIN, 0};
    if (::poll(&p, 1, 10) == 1) q.run_posted();
  }
  caller.join();
  EXPECT_TRUE(ran);
}

TEST(EventQueue, AClosedQueueRunsNothingAndLetsWaitersGo) {
  EventQueue q;
  int runs = 0;
  q.post([&] { ++runs; });  // before open: dropped
  q.open();
  q.post([&] { ++runs; });
  std::atomic<bool> returned{false};
  std::thread caller([&] {
    q.post_and_wait([&] { ++runs; });
    returned = true;
  });
  // Whether the caller's post came before the close (dropped by it) or after
  // (refused), nothing runs and the caller returns.
  while (!returned) {
    q.close();
    std::this_thread::yield();
  }
  caller.join();
  q.post([&] { ++runs; });  // after close: dropped
  q.run_posted();
  EXPECT_EQ(runs, 0);
}

}  // namespace
