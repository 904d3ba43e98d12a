// Work handed to one thread (the window layer's GUI thread) by any other: a
// queue of calls and a pipe whose read end becomes readable when there is
// work, for the owner's event loop to watch. Every hand-over is a standard
// mutex, condition variable or pipe, which a thread checker can follow
// (Qt's own queued calls are out of its sight). No Qt here: the window
// layer connects the pipe to its event loop.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

class EventQueue {
 public:
  EventQueue() = default;
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;
  ~EventQueue();

  // Starts taking work; the wake pipe is made the first time. Aborts when
  // the system gives no pipe: the window layer cannot run without one.
  void open();
  // Stops taking work. What is queued is dropped unrun, and let go outside
  // the lock, so that a caller of post_and_wait is released.
  void close();

  // Queues fn to run on the owner's thread and wakes it. Dropped at once
  // when the queue is not open. Any thread.
  void post(std::function<void()> fn);
  // Posts fn and waits until it has been run, or dropped unrun when the
  // queue closes first. Never from the owner's thread: it would wait for
  // itself. Any other thread.
  void post_and_wait(const std::function<void()>& fn);

  // Empties the wake pipe and runs what is queued, in the order posted; each
  // call is let go as soon as it has run. The owner's thread.
  void run_posted();

  // The read end of the wake pipe; -1 before open.
  int wake_fd() const { return wake_pipe_[0]; }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  bool open_ = false;
  int wake_pipe_[2] = {-1, -1};
};
