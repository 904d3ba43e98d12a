// Inside the window layer: the screen side on Qt Widgets. The frame holds the
// drawing area (window 0) and the message area; prompt windows are the child
// text windows. Everything here belongs to the GUI thread unless said
// otherwise.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>

namespace window_internal {

class Frame;
class DrawingArea;
class TextPane;
class PromptWindow;

struct Gui {
  QObject* invoker = nullptr;  // lives on the GUI thread; target of posted work
  Frame* frame = nullptr;
  DrawingArea* area = nullptr;
  TextPane* messages = nullptr;
  std::map<int, PromptWindow*> prompts;
  bool fixed_size = false;     // the drawing area keeps its size (tests)
  bool dialogs = true;         // message boxes may be shown
  std::thread::id thread;
};

extern Gui gui;

// Runs fn on the GUI thread later (any thread). Dropped unrun when the GUI
// thread is not there.
void post(std::function<void()> fn);
// The GUI thread starts and ends taking posted work (on the GUI thread).
void open_posts();
void close_posts();
// Runs fn on the GUI thread and returns when it is done (any thread).
void run_blocking(const std::function<void()>& fn);
bool is_gui_thread();

QString to_qstring(std::string_view s);
// The fixed-pitch font of the text windows, fitted to the character cell.
QFont cell_font(int cell_w, int cell_h);

// Brings the widgets up to date with the shared model.
void sync_widgets();

// The text pane of a window: the message area for window 0, else the open
// prompt window's pane; nullptr when none is open.
TextPane* text_pane(int unit);

// Builds the frame on the GUI thread; a drawing area of a fixed size when
// fixed_width > 0 (window_run.cpp).
void build_gui(int fixed_width, int fixed_height);

// Maximises the frame to the screen's available area, and checks once the
// window manager has placed it that the whole frame, title bar and status
// strip included, lies inside that area; one that does not is fitted into it.
void maximise_frame();
// Ends the process at a safe point for the records (window_run.cpp).
void end_program(int status);

// Window 0: shows the last presented frame at its top left, pixel for pixel,
// so that a click's position is the drawn pixel's position.
class DrawingArea : public QWidget {
 public:
  explicit DrawingArea(QWidget* parent);
  QSize preferred{1152, 645};
  QSize sizeHint() const override { return preferred; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { mouse(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, true); }
  void wheelEvent(QWheelEvent* e) override;

 private:
  void mouse(QMouseEvent* e, bool twice);
};

// Lines of a window and its input line.
class TextPane : public QWidget {
 public:
  TextPane(int unit, QWidget* parent);
  void append(const std::deque<std::string>& lines);
  void set_waiting(bool waiting, bool pause);
  void set_colours(int text, int background);

  QPlainTextEdit* view = nullptr;
  QLineEdit* input = nullptr;
  QPushButton* button = nullptr;
  QLabel* notice = nullptr;

 private:
  void submit();
  int unit_;
};

// A child text window: window 20 (the operator prompts) or the replay's.
class PromptWindow : public QWidget {
 public:
  PromptWindow(int unit, uint64_t generation, QWidget* parent);
  int unit;
  uint64_t generation;
  TextPane* pane;
  size_t longest = 0;  // characters of the longest line shown

 protected:
  // The program waits for an entry; the prompt's own "ignore" values are the
  // way out, so the window stays until the program closes it.
  void closeEvent(QCloseEvent* e) override;
};

// The program's main window: menus, drawing area above the message area.
// Keys pressed on it and the wheel over the drawing area go to
// window_keys.cpp.
class Frame : public QMainWindow {
 public:
  Frame();
  DrawingArea* area;
  TextPane* messages;
  QSplitter* splitter;
  QAction* about_action;
  QPointer<QMessageBox> about_box;

  // The About text in a box of its own; the plot goes on behind it.
  void show_about();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace window_internal
