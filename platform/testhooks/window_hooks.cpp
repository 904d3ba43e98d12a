// The window layer's test hooks (window_test.h): the layer started inside a
// test process, the last frame read back, clicks and typed lines delivered to
// the real widget handlers, and what the windows show. Built into the test
// library only; the program does not contain them.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/textio.h"
#include "platform/textio_test.h"
#include "platform/window.h"
#include "platform/window_canvas.h"
#include "platform/window_keys.h"
#include "platform/window_model.h"
#include "platform/window_test.h"
#include "platform/window_widgets.h"

using namespace window_internal;

namespace {

// Joinable from the start of the layer until stop_test_gui joins it, which is how the functions
// here tell whether there is a thread to end.
std::thread test_gui_thread;
std::mutex test_start_mutex;

// Called with test_start_mutex held, and not from the GUI thread, which would then be joining
// itself.
void stop_test_gui() {
  if (!test_gui_thread.joinable()) return;
  // exit, not quit: quit asks the windows to close, and closing the frame
  // ends the process while an open prompt refuses.
  post([] { QCoreApplication::exit(0); });
  test_gui_thread.join();
}

// A program that leaves main with the GUI thread still running: the exit
// handlers have already destroyed the statics made since the layer started
// (fonts, input devices), and Qt's teardown on the GUI thread would use them.
// The process ends here, with main's status, before anything else is torn
// down under the GUI.
void end_at_exit(int status, void*) {
  if (!test_gui_thread.joinable()) return;
  // _Exit flushes no streams, so both C++ and C output are written out by hand first.
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

// Waits on typed_cv in slices of at most 10 ms, so a change that nobody announces is still seen.
// READY is called with shared.mutex held and must not lock it again. It is tested before the first
// wait, so a timeout of 0 still gives one look, and once more at the deadline.
template <typename Ready>
bool wait_until(int timeout_ms, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::unique_lock<std::mutex> lock(shared.mutex);
  while (!ready()) {
    if (shared.typed_cv.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                                std::chrono::milliseconds(10))) ==
            std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline)
      return ready();
  }
  return true;
}

}  // namespace

void start_test_window_layer(int width, int height) {
  std::lock_guard<std::mutex> lock(test_start_mutex);
  // A layer that is already running is only resized; it keeps its thread and its widgets.
  if (gui_running) {
    run_blocking([&] {
      gui.area->setFixedSize(width, height);
      set_drawing_size(width, height);
    });
    return;
  }
  // Qt reads this when the QApplication is built, so it has to be set before the thread starts. A
  // platform chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::promise<void> ready;
  test_gui_thread = std::thread([&ready, width, height] {
    // Static, because QApplication keeps a reference to argc and uses argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "bronvelt-test";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    build_gui(width, height);
    gui.frame->show();
    ready.set_value();
    app.exec();
    // Teardown order matters: the flag drops, posts are closed and waiting threads are woken
    // before any widget is deleted. The frame in turn goes before app, which is destroyed when
    // this lambda ends, since widgets must not outlive the QApplication.
    gui_running = false;
    close_posts();
    shared.typed_cv.notify_all();
    remove_text_backend();
    delete gui.frame;
    gui.frame = nullptr;
    gui.area = nullptr;
    gui.messages = nullptr;
    gui.prompts.clear();
    delete gui.invoker;
    gui.invoker = nullptr;
  });
  // Returns only once the frame is shown, so the caller can use the widgets at once; ready,
  // captured by reference, also lives until then.
  ready.get_future().wait();
  // on_exit is used instead of atexit because it hands the exit status to the handler. Handlers
  // run in reverse order, so this one comes before those registered earlier.
  on_exit(end_at_exit, nullptr);
}

void stop_test_window_layer() {
  std::lock_guard<std::mutex> lock(test_start_mutex);
  stop_test_gui();
}

void reset_test_window_layer() {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (auto& [unit, w] : shared.windows) {
      // The generation is carried over and raised, as a fresh TextWindow would start it again and
      // a number remembered from before the reset could match by chance.
      uint64_t generation = w.generation + 1;
      w = TextWindow{};
      w.generation = generation;
    }
    shared.title.clear();
    shared.about.clear();
    shared.title_dirty = true;
    shared.cell_w = 8;
    shared.cell_h = 15;
  }
  shared.typed_cv.notify_all();
  {
    std::lock_guard<std::mutex> lock(mouse.mutex);
    mouse.callbacks.clear();
  }
  reset_graphics();
  clear_written_lines();
  reset_keys();
  // Comes last: the widgets are brought in line with the model, so the model has to be cleared by
  // then.
  run_blocking([] {
    sync_menus();
    sync_widgets();
    gui.messages->view->clear();
    gui.area->update();
  });
}

int frame_width() { return last_frame().width(); }
int frame_height() { return last_frame().height(); }

// The mask drops the alpha byte: 0xFF1E7D32 gives 0x1E7D32. A point outside the frame gives 0, the
// same as black; frame_pixel_index returns -1 there instead.
uint32_t frame_pixel_rgb(int x, int y) {
  const QImage frame = last_frame();
  if (!frame.valid(x, y)) return 0;
  return frame.pixel(x, y) & 0xFFFFFF;
}

int frame_pixel_index(int x, int y) {
  const QImage frame = last_frame();
  if (!frame.valid(x, y)) return -1;
  return palette_index(frame.pixel(x, y));
}

int bell_rings() { return bells_rung.load(); }

// The corners may come in any order and both belong to the area: x 12 to 10 and y 5 to 5 covers
// three pixels. Points outside the frame are skipped, and one copy of the frame serves the whole
// count.
int count_frame_pixels(int index, int x1, int y1, int x2, int y2) {
  const QImage frame = last_frame();
  int n = 0;
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
      if (frame.valid(x, y) && palette_index(frame.pixel(x, y)) == index) ++n;
  return n;
}

bool save_frame_png(const std::string& path) {
  const QImage frame = last_frame();
  return !frame.isNull() && frame.save(QString::fromStdString(path), "PNG");
}

void inject_mouse(int32_t event, int x, int y) {
  run_blocking([event, x, y] {
    // Any event that is not one of the two left ones is sent as the right button.
    const bool left = event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_DOUBLE;
    const bool twice = event == MOUSE_LEFT_DOUBLE || event == MOUSE_RIGHT_DOUBLE;
    const Qt::MouseButton button = left ? Qt::LeftButton : Qt::RightButton;
    // A click makes the frame the active window, as the window manager does.
    gui.frame->activateWindow();
    QApplication::processEvents();
    const QPointF local(x, y);
    const QPointF global = gui.area->mapToGlobal(local);
    // A double click is sent as the double-click event alone, without the ordinary press that
    // precedes it on a real mouse.
    QMouseEvent press(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, local, global, button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(gui.area, &press);
    // The last button argument is the set still held down: the button itself for the press, none
    // after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gui.area, &release);
  });
}


// Waits first until someone can take the line: a read in progress for the main window, an open
// window for any other unit. Then it types on the GUI thread. False on timeout, or when the unit
// has no input line.
bool inject_typed_line(int unit, std::string_view text, int timeout_ms) {
  const bool ready = wait_until(timeout_ms, [unit] {
    if (unit == MAIN_WINDOW) return shared.main_reads > 0;
    auto it = shared.windows.find(unit);
    return it != shared.windows.end() && it->second.open;
  });
  if (!ready) return false;
  bool delivered = false;
  const QString line = to_qstring(text);
  run_blocking([unit, &line, &delivered] {
    // The model may already show the window open while its widgets are not yet made; this brings
    // them up to date.
    sync_widgets();
    TextPane* pane = text_pane(unit);
    QLineEdit* input = pane ? pane->input : nullptr;
    if (!input) return;
    input->setText(line);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(input, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(input, &release);
    // The input line is emptied when Return is accepted, so text left in it means the line was not
    // taken.
    delivered = input->text().isEmpty();
  });
  return delivered;
}

int wait_window_named(std::string_view name, int timeout_ms) {
  int unit = -1;
  // The lambda reads shared.windows without locking, because wait_until already holds the mutex.
  // On timeout unit stays -1.
  wait_until(timeout_ms, [&] {
    for (const auto& [u, w] : shared.windows)
      if (w.open && w.name == name) {
        unit = u;
        return true;
      }
    return false;
  });
  return unit;
}

bool window_is_open(int unit) {
  if (unit == MAIN_WINDOW) return true;
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto it = shared.windows.find(unit);
  return it != shared.windows.end() && it->second.open;
}

std::string window_title(int unit) {
  std::string title;
  run_blocking([unit, &title] {
    sync_widgets();
    QWidget* w = nullptr;
    if (unit == MAIN_WINDOW) {
      w = gui.frame;
    } else {
      auto it = gui.prompts.find(unit);
      if (it != gui.prompts.end()) w = it->second;
    }
    if (w) title = w->windowTitle().toStdString();
  });
  return title;
}

// Reads the text from the widget itself, whereas window_lines reads the model; comparing the two
// shows whether the display has caught up.
std::vector<std::string> window_shown_lines(int unit) {
  std::vector<std::string> lines;
  run_blocking([unit, &lines] {
    sync_widgets();
    TextPane* pane = text_pane(unit);
    QPlainTextEdit* view = pane ? pane->view : nullptr;
    if (!view) return;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
      lines.push_back(b.text().toStdString());
    // A text document has at least one block even when empty, so a single empty block is reported
    // as no lines.
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
  });
  return lines;
}

std::vector<std::string> window_lines(int unit) {
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto it = shared.windows.find(unit);
  return it == shared.windows.end() ? std::vector<std::string>{} : it->second.lines;
}

int window_whole_lines_shown(int unit) {
  int whole = 0;
  run_blocking([unit, &whole] {
    sync_widgets();
    // Pending resize and layout events are handled first, as the positions below depend on them.
    QApplication::processEvents();
    TextPane* pane = text_pane(unit);
    if (!pane) return;
    QPlainTextEdit* view = pane->view;
    const int bottom = view->viewport()->height();
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
      const QRect line = view->cursorRect(QTextCursor(b));
      // Rectangles are in viewport coordinates and bottom is inclusive: in a viewport 100 high, a
      // line ending at 99 counts and one ending at 100 is cut off.
      if (line.top() >= 0 && line.bottom() < bottom) ++whole;
    }
  });
  return whole;
}

bool window_has_focus(int unit) {
  bool focus = false;
  run_blocking([unit, &focus] {
    sync_widgets();
    QApplication::processEvents();
    TextPane* pane = text_pane(unit);
    QLineEdit* input = pane ? pane->input : nullptr;
    // Focus alone is not enough: the window must also be the active one for the keyboard to reach
    // the input.
    focus = input && input->hasFocus() && input->window()->isActiveWindow();
  });
  return focus;
}

ScreenRect window_screen_rect(int unit) {
  ScreenRect r;
  run_blocking([unit, &r] {
    sync_widgets();
    QWidget* w = nullptr;
    if (unit == MAIN_WINDOW) {
      w = gui.frame;
    } else {
      auto it = gui.prompts.find(unit);
      if (it != gui.prompts.end()) w = it->second;
    }
    if (!w) return;
    // geometry leaves out the title bar and borders that the window manager adds.
    const QRect g = w->geometry();
    r = ScreenRect{g.x(), g.y(), g.width(), g.height()};
  });
  return r;
}

ScreenRect available_screen_rect() {
  ScreenRect r;
  run_blocking([&r] {
    QScreen* screen = gui.frame->screen();
    if (!screen) return;
    // The part of the screen left over by panels and docks, where the platform reports them.
    const QRect g = screen->availableGeometry();
    r = ScreenRect{g.x(), g.y(), g.width(), g.height()};
  });
  return r;
}

std::string about_text() {
  std::string text;
  run_blocking([&text] {
    sync_widgets();
    gui.frame->about_action->trigger();
    if (!gui.frame->about_box) return;
    // The text is copied before the box is closed, while the box is certain to exist.
    text = gui.frame->about_box->text().toStdString();
    gui.frame->about_box->close();
  });
  return text;
}

void run_on_gui_thread(const std::function<void()>& fn) { run_blocking(fn); }

bool on_gui_thread() { return is_gui_thread(); }
