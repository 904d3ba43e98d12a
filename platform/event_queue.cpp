// Calls handed to the GUI thread: see event_queue.h.
#include "platform/event_queue.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

EventQueue::~EventQueue() {
  for (int fd : wake_pipe_)
    if (fd >= 0) ::close(fd);
}

void EventQueue::open() {
  if (wake_pipe_[0] < 0 && ::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("window layer: pipe");
    std::abort();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = true;
}

void EventQueue::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    dropped.swap(posted_);
  }
  // Dropped unrun here, outside the lock: a caller waiting in post_and_wait
  // is let go.
}

void EventQueue::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    posted_.push_back(std::move(fn));
  }
  // A full pipe already has the owner woken: the byte is not needed.
  const char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(wake_pipe_[1], &byte, 1);
}

void EventQueue::post_and_wait(const std::function<void()>& fn) {
  // The notice is sent when the posted call is let go, run or not, so the
  // wait also ends if the queue closes without running it.
  struct Handback {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
  } handback;
  struct Notice {
    Handback* to;
    ~Notice() {
      std::lock_guard<std::mutex> lock(to->mutex);
      to->done = true;
      to->done_cv.notify_all();
    }
  };
  std::shared_ptr<Notice> notice(new Notice{&handback});
  post([&fn, notice = std::move(notice)] { fn(); });
  std::unique_lock<std::mutex> lock(handback.mutex);
  handback.done_cv.wait(lock, [&] { return handback.done; });
}

void EventQueue::run_posted() {
  char drained[64];
  while (wake_pipe_[0] >= 0 && ::read(wake_pipe_[0], drained, sizeof drained) > 0) {
  }
  std::deque<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work.swap(posted_);
  }
  for (auto& fn : work) {
    fn();
    fn = nullptr;  // what it holds is let go at once (post_and_wait waits for that)
  }
}
