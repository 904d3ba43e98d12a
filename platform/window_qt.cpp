// The screen side of the window layer, on Qt Widgets: the frame with its
// drawing area (window 0) and message area, the prompt windows, mouse input,
// the text backend of textio.h, and the program's start and end.
//
// Threads. The GUI thread runs Qt's event loop and owns every widget. The main
// program's thread draws into the off-screen image (window_canvas.cpp),
// writes and reads lines. What the two share lives in `shared` below, under
// one mutex; the program side changes it and asks for a sync, and the GUI
// side brings its widgets up to date in sync_widgets(). The GUI thread never waits
// for the main program's thread; the main program's thread waits only for
// typed lines.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QSplitter>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/statusbar_qt.h"
#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "platform/window_canvas.h"
#include "platform/window_test.h"

using namespace window_internal;

namespace {

// Lines kept per window: enough to scroll back through a replay's last legs,
// few enough that a burst of tens of thousands stays cheap.
constexpr size_t KEPT_LINES = 3000;

// ---- What the program side and the GUI share

struct TextWindow {
  bool open = false;
  std::string name, title;
  std::vector<std::string> lines;    // written by the program while open (the latest)
  std::deque<std::string> pending;   // lines and echoes the screen has not shown yet
  std::deque<std::string> typed;     // entered, waiting for a read
  uint64_t generation = 0;           // changes at every open and close
  bool has_geometry = false;
  WindowGeometry geometry;
  bool geometry_dirty = false;
  bool focus_request = false;
};

struct Shared {
  std::mutex mutex;
  std::condition_variable typed_cv;
  std::map<int, TextWindow> windows;  // 0: the message area of the frame
  int main_reads = 0;                 // reads waiting on window 0
  bool main_pause = false;            // one of them is a pause
  std::string title, about;
  bool title_dirty = false;
  int cell_w = 8, cell_h = 15;        // character cell of the frame's font
  bool maximise_request = false;
  bool frame_geometry_request = false;
  WindowGeometry frame_geometry;
  bool main_geometry_set = false;
  WindowGeometry main_geometry;
};

Shared shared;

std::mutex mouse_mutex;
std::map<int32_t, MouseCallback> mouse_callbacks;  // by event code, window 0

// ---- The GUI side (GUI thread only, except the atomics)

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
  bool fixed_size = false;     // tests: the drawing area keeps its size
  bool dialogs = true;         // message boxes may be shown
  std::thread::id thread;
};

Gui gui;
std::atomic<bool> gui_running{false};
std::atomic<bool> sync_pending{false};
std::atomic<bool> repaint_pending{false};

void sync_widgets();

// Runs fn on the GUI thread later.
void post(std::function<void()> fn) {
  if (!gui_running) return;
  QMetaObject::invokeMethod(gui.invoker, std::move(fn), Qt::QueuedConnection);
}

// Asks the GUI to bring its widgets up to date with `shared`. A burst of
// lines (a replay's progress) is taken in a few large steps rather than
// thousands of small ones: the screen is brought up to date at most every
// SYNC_INTERVAL.
constexpr std::chrono::milliseconds SYNC_INTERVAL{25};
std::chrono::steady_clock::time_point last_sync;

void request_sync() {
  if (!sync_pending.exchange(true)) post([] {
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        last_sync + SYNC_INTERVAL - std::chrono::steady_clock::now());
    if (wait.count() > 0) {
      QTimer::singleShot(wait, gui.invoker, [] { sync_widgets(); });
    } else {
      sync_widgets();
    }
  });
}

bool is_gui_thread() { return gui_running && std::this_thread::get_id() == gui.thread; }

void run_blocking(const std::function<void()>& fn) {
  if (is_gui_thread()) {
    fn();
    return;
  }
  if (!gui_running) return;
  QMetaObject::invokeMethod(gui.invoker, fn, Qt::BlockingQueuedConnection);
}

QString to_qstring(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A title as the system passes it: up to its NUL, without trailing blanks.
std::string title_text(std::string_view s) {
  s = s.substr(0, s.find('\0'));
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The fixed-pitch font of the text windows, fitted to the character cell.
QFont cell_font(int cell_w, int cell_h) {
  QFont font("Liberation Mono");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  int size = std::max(cell_h, 6);
  font.setPixelSize(size);
  while (size > 6 && (QFontMetrics(font).height() > cell_h ||
                      QFontMetrics(font).horizontalAdvance(QLatin1Char('M')) > cell_w))
    font.setPixelSize(--size);
  return font;
}

// Hands a typed line over: queued for the window's read and echoed. The
// message area takes a line only while a read or pause waits on it, so an
// Enter pressed by mistake cannot skip a later pause.
void enter_line(int unit, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    if (unit == MAIN_WINDOW) {
      if (shared.main_reads == 0) return;
    } else if (it == shared.windows.end() || !it->second.open) {
      return;
    }
    TextWindow& w = shared.windows[unit];
    w.typed.push_back(text);
    if (!text.empty()) w.pending.push_back(text);
  }
  shared.typed_cv.notify_all();
  request_sync();
}

int32_t key_state(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int32_t state = 0;
  if (buttons & Qt::LeftButton) state |= MOUSE_KS_LBUTTON;
  if (buttons & Qt::RightButton) state |= MOUSE_KS_RBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MOUSE_KS_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MOUSE_KS_CONTROL;
  if (buttons & Qt::MiddleButton) state |= MOUSE_KS_MBUTTON;
  return state;
}

void dispatch_mouse(int32_t event, int32_t state, int32_t x, int32_t y) {
  MouseCallback callback = nullptr;
  {
    std::lock_guard<std::mutex> lock(mouse_mutex);
    auto it = mouse_callbacks.find(event);
    if (it != mouse_callbacks.end()) callback = it->second;
  }
  if (!callback) return;
  int32_t unit = MAIN_WINDOW;
  callback(unit, event, state, x, y);
}

// ---- Widgets

// Window 0: shows the last presented frame at its top left, pixel for pixel,
// so that a click's position is the drawn pixel's position.
class DrawingArea : public QWidget {
 public:
  explicit DrawingArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 150);
  }
  QSize preferred{1152, 645};
  QSize sizeHint() const override { return preferred; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QImage frame = last_frame();
    QPainter painter(this);
    const QColor background = QColor::fromRgb(palette_rgb(background_index()));
    if (frame.isNull()) {
      painter.fillRect(rect(), background);
      return;
    }
    painter.drawImage(0, 0, frame);
    if (frame.width() < width()) painter.fillRect(frame.width(), 0, width() - frame.width(), height(), background);
    if (frame.height() < height())
      painter.fillRect(0, frame.height(), frame.width(), height() - frame.height(), background);
  }
  void resizeEvent(QResizeEvent*) override {
    if (!gui.fixed_size) set_drawing_size(width(), height());
  }
  void mousePressEvent(QMouseEvent* e) override { mouse(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, true); }

 private:
  void mouse(QMouseEvent* e, bool twice) {
    int32_t event = 0;
    if (e->button() == Qt::LeftButton) event = twice ? MOUSE_LEFT_DOUBLE : MOUSE_LEFT_DOWN;
    if (e->button() == Qt::RightButton) event = twice ? MOUSE_RIGHT_DOUBLE : MOUSE_RIGHT_DOWN;
    if (event == 0) return;
    const QPoint at = e->position().toPoint();
    dispatch_mouse(event, key_state(e->buttons(), e->modifiers()), at.x(), at.y());
  }
};

// Lines of a window and its input line.
class TextPane : public QWidget {
 public:
  TextPane(int unit, QWidget* parent) : QWidget(parent), unit_(unit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    view = new QPlainTextEdit(this);
    view->setReadOnly(true);
    view->setMaximumBlockCount(static_cast<int>(KEPT_LINES));
    view->setFocusPolicy(Qt::NoFocus);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setUndoRedoEnabled(false);
    layout->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    notice = new QLabel(this);
    notice->hide();
    row->addWidget(notice);
    input = new QLineEdit(this);
    row->addWidget(input, 1);
    if (unit == MAIN_WINDOW) {
      button = new QPushButton(QStringLiteral("Enter"), this);
      button->setFocusPolicy(Qt::NoFocus);
      row->addWidget(button);
      QObject::connect(button, &QPushButton::clicked, this, [this] { submit(); });
    }
    layout->addLayout(row);
    QObject::connect(input, &QLineEdit::returnPressed, this, [this] { submit(); });
  }

  void append(const std::deque<std::string>& lines) {
    if (lines.empty()) return;
    // A burst arrives as one block: the widget lays out once.
    size_t first = lines.size() > KEPT_LINES ? lines.size() - KEPT_LINES : 0;
    QString text;
    for (size_t i = first; i < lines.size(); ++i) {
      if (i > first) text += QLatin1Char('\n');
      text += to_qstring(lines[i]);
    }
    view->appendPlainText(text);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  }

  void set_waiting(bool waiting, bool pause) {
    input->setEnabled(waiting);
    if (button) button->setEnabled(waiting);
    notice->setVisible(waiting);
    notice->setText(pause ? QStringLiteral("<b>Press Enter to continue</b>")
                          : QStringLiteral("<b>Type and press Enter:</b>"));
  }

  void set_colours(int text, int background) {
    QPalette p = view->palette();
    p.setColor(QPalette::Text, QColor::fromRgb(palette_rgb(text)));
    p.setColor(QPalette::Base, QColor::fromRgb(palette_rgb(background)));
    view->setPalette(p);
  }

  QPlainTextEdit* view = nullptr;
  QLineEdit* input = nullptr;
  QPushButton* button = nullptr;
  QLabel* notice = nullptr;

 private:
  void submit() {
    const std::string text = input->text().toStdString();
    input->clear();
    enter_line(unit_, text);
  }
  int unit_;
};

// A child text window: window 20 (the operator prompts) or the replay's.
class PromptWindow : public QWidget {
 public:
  PromptWindow(int unit, uint64_t generation, QWidget* parent)
      : QWidget(parent, Qt::Dialog), unit(unit), generation(generation) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    pane = new TextPane(unit, this);
    layout->addWidget(pane);
  }
  int unit;
  uint64_t generation;
  TextPane* pane;
  size_t longest = 0;  // characters of the longest line shown

 protected:
  // The program waits for an entry; the prompt's own "ignore" values are the
  // way out, so the window stays until the program closes it.
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

void end_program(int status);

class Frame : public QMainWindow {
 public:
  Frame() {
    auto* help = menuBar()->addMenu(QStringLiteral("&Help"));
    about_action = help->addAction(QStringLiteral("&About"));
    QObject::connect(about_action, &QAction::triggered, this, [this] { show_about(); });
    auto* split = new QSplitter(Qt::Vertical, this);
    area = new DrawingArea(split);
    messages = new TextPane(MAIN_WINDOW, split);
    split->addWidget(area);
    split->addWidget(messages);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    setCentralWidget(split);
    splitter = split;
  }
  DrawingArea* area;
  TextPane* messages;
  QSplitter* splitter;
  QAction* about_action;
  QPointer<QMessageBox> about_box;

  // The About text in a box of its own; the plot goes on behind it.
  void show_about() {
    std::string text, title;
    {
      std::lock_guard<std::mutex> lock(shared.mutex);
      text = shared.about;
      title = shared.title;
    }
    if (!about_box) {
      about_box = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this);
      about_box->setAttribute(Qt::WA_DeleteOnClose);
      about_box->setModal(false);
    }
    about_box->setWindowTitle(QStringLiteral("About ") + to_qstring(title));
    about_box->setText(to_qstring(text));
    about_box->show();
    about_box->raise();
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    end_program(0);
  }
};

// Pixel size of a child window whose text pane shows `rows` whole lines and
// `columns` characters of its font above the input line: the lines, the
// text view's frame and document margin, the pane's and the window's layout
// margins and spacing, and the input row, whatever font and style the
// platform gives them.
QSize prompt_size(PromptWindow* w, int rows, int columns) {
  QPlainTextEdit* view = w->pane->view;
  const QFontMetrics m(view->font());
  const int document_margin = static_cast<int>(std::ceil(view->document()->documentMargin()));
  const int view_w = columns * m.horizontalAdvance(QLatin1Char('M')) + 2 * view->frameWidth() +
                     2 * document_margin + view->verticalScrollBar()->sizeHint().width();
  // A line is as high as the taller of the font's height and its line
  // spacing (some fonts have a negative leading), and the view keeps its last
  // line in sight only with a pixel to spare below the bottom margin.
  const QFontMetricsF mf(view->font());
  const int line_h = static_cast<int>(std::ceil(std::max(mf.lineSpacing(), mf.height())));
  const int view_h = rows * line_h + 2 * view->frameWidth() + 2 * document_margin + 1;
  auto vertical = [](const QLayout* l) { return l->contentsMargins().top() + l->contentsMargins().bottom(); };
  auto horizontal = [](const QLayout* l) { return l->contentsMargins().left() + l->contentsMargins().right(); };
  const QLayout* pane = w->pane->layout();
  const QLayout* outer = w->layout();
  const int input_h = std::max(w->pane->input->sizeHint().height(), w->pane->notice->sizeHint().height());
  return {view_w + horizontal(pane) + horizontal(outer),
          view_h + pane->spacing() + input_h + vertical(pane) + vertical(outer)};
}

// Places a child window by a geometry record in character cells from the
// frame's top left, grown to show its lines and kept on the screen.
void place_prompt(PromptWindow* w, bool has_geometry, const WindowGeometry& g, int cell_w, int cell_h) {
  const int rows = std::max<int>(has_geometry ? g.height : 4, 4);
  const int columns = std::max<int>({has_geometry ? g.width : 60, 20, static_cast<int>(w->longest) + 1});
  QSize size = prompt_size(w, rows, columns);
  QScreen* screen = gui.frame->screen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
  // Room for the window manager's title bar and borders.
  const int deco_w = 8, deco_h = 32;
  size.setWidth(std::min(size.width(), avail.width() - deco_w));
  size.setHeight(std::min(size.height(), avail.height() - deco_h));
  QPoint at;
  if (has_geometry && g.kind == 4) {
    const QPoint origin = gui.frame->geometry().topLeft();
    at = origin + QPoint(g.x * cell_w, g.y * cell_h);
  } else {
    at = gui.frame->geometry().center() - QPoint(size.width() / 2, size.height() / 2);
  }
  at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - size.width() - deco_w)));
  at.setY(std::clamp(at.y(), avail.top() + deco_h,
                     std::max(avail.top() + deco_h, avail.bottom() + 1 - size.height() - deco_w)));
  w->resize(size);
  w->move(at);
}

void focus_prompt(PromptWindow* w) {
  w->show();
  w->raise();
  w->activateWindow();
  w->pane->input->setFocus();
}

// Brings the widgets up to date with `shared` (GUI thread).
void sync_widgets() {
  sync_pending = false;
  last_sync = std::chrono::steady_clock::now();
  if (!gui.frame) return;
  struct Child {
    int unit;
    uint64_t generation;
    std::string title;
    std::deque<std::string> lines;
    bool geometry_dirty, has_geometry, focus;
    WindowGeometry geometry;
  };
  std::vector<Child> children;
  std::deque<std::string> main_lines;
  std::string title;
  bool title_dirty, maximise, frame_geometry_request, main_geometry_set, main_focus = false;
  WindowGeometry frame_geometry, main_geometry;
  int main_reads, cell_w, cell_h;
  bool main_pause;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (auto& [unit, w] : shared.windows) {
      if (unit == MAIN_WINDOW) {
        main_lines.swap(w.pending);
        main_focus = w.focus_request;
        w.focus_request = false;
        continue;
      }
      if (!w.open) continue;
      Child c{unit, w.generation, w.title, {}, w.geometry_dirty, w.has_geometry, w.focus_request, w.geometry};
      c.lines.swap(w.pending);
      w.geometry_dirty = w.focus_request = false;
      children.push_back(std::move(c));
    }
    title = shared.title;
    title_dirty = shared.title_dirty;
    maximise = shared.maximise_request;
    frame_geometry_request = shared.frame_geometry_request;
    frame_geometry = shared.frame_geometry;
    main_geometry_set = shared.main_geometry_set;
    main_geometry = shared.main_geometry;
    shared.title_dirty = shared.maximise_request = shared.frame_geometry_request = false;
    main_reads = shared.main_reads;
    main_pause = shared.main_pause;
    cell_w = shared.cell_w;
    cell_h = shared.cell_h;
  }

  if (title_dirty) gui.frame->setWindowTitle(to_qstring(title));
  if (main_geometry_set && main_geometry.kind == 4 && main_geometry.width > 0 && main_geometry.height > 0)
    gui.area->preferred = QSize(main_geometry.width * cell_w, main_geometry.height * cell_h);
  if (frame_geometry_request && frame_geometry.kind == 4) {
    gui.frame->setGeometry(frame_geometry.x * cell_w, frame_geometry.y * cell_h,
                           std::max(frame_geometry.width * cell_w, 320), std::max(frame_geometry.height * cell_h, 240));
  }
  if (maximise && !gui.fixed_size) {
    if (QScreen* screen = gui.frame->screen()) gui.frame->setGeometry(screen->availableGeometry());
    gui.frame->showMaximized();
  }

  gui.messages->append(main_lines);
  gui.messages->set_colours(text_colour_index(), text_background_index());
  // A read or pause on the main window: its input line gets the focus once,
  // when the wait starts.
  const bool waiting = main_reads > 0;
  if (waiting != gui.messages->input->isEnabled()) {
    gui.messages->set_waiting(waiting, main_pause);
    if (waiting) main_focus = true;
  }
  if (main_focus) {
    gui.frame->activateWindow();
    gui.frame->raise();
    gui.messages->input->setFocus();
  }

  // Child windows closed (or closed and opened again) go.
  for (auto it = gui.prompts.begin(); it != gui.prompts.end();) {
    auto found = std::find_if(children.begin(), children.end(), [&](const Child& c) {
      return c.unit == it->first && c.generation == it->second->generation;
    });
    if (found == children.end()) {
      it->second->hide();
      delete it->second;
      it = gui.prompts.erase(it);
    } else {
      ++it;
    }
  }
  for (Child& c : children) {
    PromptWindow*& w = gui.prompts[c.unit];
    const bool created = w == nullptr;
    if (created) {
      w = new PromptWindow(c.unit, c.generation, gui.frame);
      w->pane->view->setFont(cell_font(cell_w, cell_h));
      w->pane->input->setFont(cell_font(cell_w, cell_h));
      w->setWindowTitle(to_qstring(c.title));
    }
    w->pane->set_colours(text_colour_index(), text_background_index());
    size_t longest = w->longest;
    for (const auto& line : c.lines) longest = std::max(longest, line.size());
    w->pane->append(c.lines);
    const bool wider = longest > w->longest;
    w->longest = longest;
    if (created || c.geometry_dirty || wider) place_prompt(w, c.has_geometry, c.geometry, cell_w, cell_h);
    if (created || c.focus) focus_prompt(w);
  }
}

// ---- The text backend

void backend_write_line(int unit, std::string_view text) {
  bool to_main;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    to_main = unit == MAIN_WINDOW || it == shared.windows.end() || !it->second.open;
    TextWindow& w = shared.windows[to_main ? MAIN_WINDOW : unit];
    w.lines.emplace_back(text);
    if (w.lines.size() > 2 * KEPT_LINES) w.lines.erase(w.lines.begin(), w.lines.end() - KEPT_LINES);
    w.pending.emplace_back(text);
    if (w.pending.size() > KEPT_LINES) w.pending.pop_front();
  }
  if (to_main) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
  request_sync();
}

bool backend_read_line(int unit, std::string& line, bool pause) {
  std::unique_lock<std::mutex> lock(shared.mutex);
  auto it = shared.windows.find(unit);
  const int u = (unit != MAIN_WINDOW && it != shared.windows.end() && it->second.open) ? unit : MAIN_WINDOW;
  const uint64_t generation = shared.windows[u].generation;
  if (u == MAIN_WINDOW) {
    ++shared.main_reads;
    shared.main_pause = pause;
    shared.windows[MAIN_WINDOW].typed.clear();
    lock.unlock();
    request_sync();
    lock.lock();
  }
  shared.typed_cv.wait(lock, [&] {
    const TextWindow& w = shared.windows[u];
    return !w.typed.empty() || w.generation != generation || !gui_running;
  });
  TextWindow& w = shared.windows[u];
  bool got = false;
  if (!w.typed.empty() && w.generation == generation) {
    line = std::move(w.typed.front());
    w.typed.pop_front();
    got = true;
  }
  if (u == MAIN_WINDOW) {
    --shared.main_reads;
    if (shared.main_reads == 0) shared.main_pause = false;
    lock.unlock();
    request_sync();
  }
  return got;
}

bool backend_open_window(int unit, std::string_view name, std::string_view title) {
  if (unit == MAIN_WINDOW) return true;  // the frame's own window is always there
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    TextWindow& w = shared.windows[unit];
    w.open = true;
    w.name = std::string(name);
    w.title = title_text(title);
    w.lines.clear();
    w.pending.clear();
    w.typed.clear();
    w.has_geometry = w.geometry_dirty = false;
    w.focus_request = true;
    ++w.generation;
  }
  shared.typed_cv.notify_all();
  request_sync();
  return true;
}

void backend_close_window(int unit) {
  if (unit == MAIN_WINDOW) return;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    if (it == shared.windows.end() || !it->second.open) return;
    it->second.open = false;
    it->second.typed.clear();
    it->second.pending.clear();
    ++it->second.generation;
  }
  shared.typed_cv.notify_all();
  request_sync();
}

void install_backend() {
  TextBackend b;
  b.write_line = backend_write_line;
  b.read_line = [](int unit, std::string& line) { return backend_read_line(unit, line, false); };
  b.pause = [](std::string_view notice) {
    write_line(MAIN_WINDOW, notice);
    std::string ignored;
    backend_read_line(MAIN_WINDOW, ignored, true);
  };
  b.open_window = backend_open_window;
  b.close_window = backend_close_window;
  install_text_backend(std::move(b));
}

// ---- Start and end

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
  install_backend();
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
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

// A stop without a message of its own (the wait for a first GPS fix giving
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
  } catch (const ProgramStop& stop) {
    std::string message = stop.what();
    post([message] { stop_with_message(message); });
  } catch (const std::exception& e) {
    std::string message = std::string("The program stopped: ") + e.what();
    post([message] { stop_with_message(message); });
  }
}

// The text pane of a window: the message area for window 0, else the open
// prompt window's pane; nullptr when none is open. GUI thread only.
TextPane* text_pane(int unit) {
  if (unit == MAIN_WINDOW) return gui.messages;
  auto it = gui.prompts.find(unit);
  return it != gui.prompts.end() ? it->second->pane : nullptr;
}

// ---- Test layer

std::thread test_gui_thread;
std::mutex test_start_mutex;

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
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

// ---- The operations of window.h that belong to the screen side

void QWINSetAboutString(std::string_view text) {
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.about = std::string(text.substr(0, text.find('\0')));
}

bool SETWINDOWCONFIG(const WindowConfig& config) {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.title = title_text(std::string_view(config.title, sizeof config.title));
    shared.title_dirty = true;
    const int w = (config.font_size >> 16) & 0xFFFF, h = config.font_size & 0xFFFF;
    if (w > 0 && h > 0) {
      shared.cell_w = w;
      shared.cell_h = h;
    }
  }
  request_sync();
  return true;
}

int32_t SETWSIZEQQ(int32_t unit, const WindowGeometry& geometry) {
  if (geometry.kind != 2 && geometry.kind != 4) return 0;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (unit == FRAME_UNIT) {
      if (geometry.kind == 2) {
        shared.maximise_request = true;
      } else {
        shared.frame_geometry = geometry;
        shared.frame_geometry_request = true;
      }
    } else if (unit == MAIN_WINDOW) {
      shared.main_geometry = geometry;
      shared.main_geometry_set = true;
    } else {
      auto it = shared.windows.find(unit);
      if (it == shared.windows.end() || !it->second.open) return 0;
      it->second.geometry = geometry;
      it->second.has_geometry = true;
      it->second.geometry_dirty = true;
    }
  }
  request_sync();
  return 1;
}

int32_t FOCUSQQ(int32_t unit) {
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.windows.find(unit);
    if (unit != MAIN_WINDOW && (it == shared.windows.end() || !it->second.open)) return 0;
    shared.windows[unit].focus_request = true;
  }
  request_sync();
  return 1;
}

int32_t REGISTERMOUSEEVENT(int32_t unit, int32_t event, MouseCallback callback) {
  if (unit != MAIN_WINDOW) return 0;
  const int32_t known = MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE | MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE;
  if (event == 0 || (event & ~known) != 0) return 0;
  std::lock_guard<std::mutex> lock(mouse_mutex);
  for (int32_t bit = 1; bit <= MOUSE_RIGHT_DOUBLE; bit <<= 1)
    if (event & bit) mouse_callbacks[bit] = callback;
  return 1;
}

int run_application(int argc, char** argv, void (*main_program)()) {
  QApplication app(argc, argv);
  build_gui(0, 0);
  catch_signals();
  gui.frame->resize(1280, 800);
  if (QScreen* screen = gui.frame->screen()) gui.frame->setGeometry(screen->availableGeometry());
  gui.frame->showMaximized();
  // Let the frame take its size before the program draws its first frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < deadline && !gui.area->isVisible())
    app.processEvents(QEventLoop::AllEvents, 50);
  app.processEvents(QEventLoop::AllEvents, 100);
  std::thread(run_main_program, main_program).detach();
  const int status = app.exec();
  end_program(status);
  return status;
}

// ---- Test hooks

void start_test_window_layer(int width, int height) {
  std::lock_guard<std::mutex> lock(test_start_mutex);
  if (gui_running) {
    run_blocking([&] {
      gui.area->setFixedSize(width, height);
      set_drawing_size(width, height);
    });
    return;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::promise<void> ready;
  test_gui_thread = std::thread([&ready, width, height] {
    static int argc = 1;
    static char name[] = "bronvelt-test";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    build_gui(width, height);
    gui.frame->show();
    ready.set_value();
    app.exec();
    gui_running = false;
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
  ready.get_future().wait();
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
    std::lock_guard<std::mutex> lock(mouse_mutex);
    mouse_callbacks.clear();
  }
  reset_graphics();
  clear_written_lines();
  run_blocking([] {
    sync_widgets();
    gui.messages->view->clear();
    gui.area->update();
  });
}

int frame_width() { return last_frame().width(); }
int frame_height() { return last_frame().height(); }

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
    const bool left = event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_DOUBLE;
    const bool twice = event == MOUSE_LEFT_DOUBLE || event == MOUSE_RIGHT_DOUBLE;
    const Qt::MouseButton button = left ? Qt::LeftButton : Qt::RightButton;
    // A click makes the frame the active window, as the window manager does.
    gui.frame->activateWindow();
    QApplication::processEvents();
    const QPointF local(x, y);
    const QPointF global = gui.area->mapToGlobal(local);
    QMouseEvent press(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, local, global, button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(gui.area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gui.area, &release);
  });
}

namespace {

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
    sync_widgets();
    TextPane* pane = text_pane(unit);
    QLineEdit* input = pane ? pane->input : nullptr;
    if (!input) return;
    input->setText(line);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(input, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(input, &release);
    delivered = input->text().isEmpty();
  });
  return delivered;
}

int wait_window_named(std::string_view name, int timeout_ms) {
  int unit = -1;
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

std::vector<std::string> window_shown_lines(int unit) {
  std::vector<std::string> lines;
  run_blocking([unit, &lines] {
    sync_widgets();
    TextPane* pane = text_pane(unit);
    QPlainTextEdit* view = pane ? pane->view : nullptr;
    if (!view) return;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
      lines.push_back(b.text().toStdString());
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
    QApplication::processEvents();
    TextPane* pane = text_pane(unit);
    if (!pane) return;
    QPlainTextEdit* view = pane->view;
    const int bottom = view->viewport()->height();
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
      const QRect line = view->cursorRect(QTextCursor(b));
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
    text = gui.frame->about_box->text().toStdString();
    gui.frame->about_box->close();
  });
  return text;
}

void run_on_gui_thread(const std::function<void()>& fn) { run_blocking(fn); }

bool on_gui_thread() { return is_gui_thread(); }
