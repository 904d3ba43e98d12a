// The program's start and end on the window layer: the GUI on the process's
// main thread, the main program on a thread of its own, signals, and the end
// at a safe point for the records.
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QSocketNotifier>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "platform/statusbar_qt.h"
#include "platform/stop.h"
#include "platform/window.h"
#include "platform/window_canvas.h"
#include "platform/window_model.h"
#include "platform/window_widgets.h"

namespace window_internal {

namespace {
std::atomic<bool> repaint_pending{false};
}  // namespace

// Builds the frame on the GUI thread. Tests give the drawing area a fixed size.
void build_gui(int fixed_width, int fixed_height) {
  gui.thread = std::this_thread::get_id();
  gui.invoker = new QObject;
  gui.fixed_size = fixed_width > 0;
  const QString platform = QGuiApplication::platformName();
  gui.dialogs = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
                std::getenv("BRONVELT_NO_DIALOGS") == nullptr;
  gui.frame = new Frame;
  gui.area = gui.frame->area;
  gui.messages = gui.frame->messages;
  attach_status_bar(gui.frame);
  QFont text_font = cell_font(8, 15);
  gui.messages->view->setFont(text_font);
  gui.messages->input->setFont(text_font);
  gui.messages->set_waiting(false, false);
  gui.messages->view->setMinimumHeight(QFontMetrics(text_font).lineSpacing() * 4);
  gui.frame->splitter->setSizes({1000, QFontMetrics(text_font).lineSpacing() * 6 + 40});
  if (gui.fixed_size) {
    gui.area->setFixedSize(fixed_width, fixed_height);
    set_drawing_size(fixed_width, fixed_height);
  }
  set_frame_listener([] {
    if (!repaint_pending.exchange(true)) post([] {
      repaint_pending = false;
      if (gui.area) gui.area->update();
    });
  });
  set_colour_listener([] { request_sync(); });
  install_window_text_backend();
  open_posts();
  gui_running = true;
}

// Ends the program at a safe point: a record being written is finished
// first, then the process ends. A record writer stuck for seconds (it may be
// waiting on the operator) does not keep the program from ending.
void end_program(int status) {
  std::mutex& records = record_write_mutex();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!records.try_lock()) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fputs("Ending while a record is being written\n", stderr);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run_program_end_routines();
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

// A stop without a message of its own (the wait for a first GPS fix giving
}  // namespace window_internal

using namespace window_internal;

namespace {

// up, after its messages in the message area) ends without a dialog.
void stop_with_message(const std::string& message) {
  const QString text = to_qstring(message).trimmed();
  if (!text.isEmpty()) std::fprintf(stderr, "%s\n", message.c_str());
  if (gui.dialogs && gui.frame && !text.isEmpty()) {
    QString title;
    {
      std::lock_guard<std::mutex> lock(shared.mutex);
      title = to_qstring(shared.title);
    }
    QMessageBox::critical(gui.frame, title.isEmpty() ? QStringLiteral("Stopped") : title, text);
  }
  end_program(1);
}

int signal_pipe[2] = {-1, -1};

void on_signal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(signal_pipe[1], &byte, 1);
}

void catch_signals() {
  if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, gui.invoker);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { end_program(0); });
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// The main program's thread: runs it and hands its end to the GUI.
void run_main_program(void (*main_program)()) {
  try {
    main_program();
    post([] { end_program(0); });
  } catch (const ProgramDone&) {
    post([] { end_program(0); });
  } catch (const ProgramStop& stop) {
    std::string message = stop.what();
    post([message] { stop_with_message(message); });
  } catch (const std::exception& e) {
    std::string message = std::string("The program stopped: ") + e.what();
    post([message] { stop_with_message(message); });
  }
}


}  // namespace

int run_application(int argc, char** argv, void (*main_program)()) {
  QApplication app(argc, argv);
  build_gui(0, 0);
  catch_signals();
  gui.frame->resize(1280, 800);
  maximise_frame();
  // Let the frame take its size before the program draws its first frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < deadline && !gui.area->isVisible())
    app.processEvents(QEventLoop::AllEvents, 50);
  app.processEvents(QEventLoop::AllEvents, 100);
  // A library that calls exit() (the X connection lost, say) would run the
  // static destructors under the main program's feet: the grouping, the
  // record files and the devices would go while its thread still uses them.
  // Such an end takes the same safe path as ours, with the library's status.
  on_exit([](int status, void*) { end_program(status); }, nullptr);
  std::thread(run_main_program, main_program).detach();
  const int status = app.exec();
  end_program(status);
  return status;
}
