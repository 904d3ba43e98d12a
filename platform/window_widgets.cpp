// The screen side of the window layer: the frame, the drawing area, the
// message area and the prompt windows, and the sync that brings them up to
// date with the shared model (window_model.h).
#include "platform/window_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/event_queue.h"
#include "platform/textio.h"
#include "platform/window_canvas.h"
#include "platform/window_keys.h"
#include "platform/window_model.h"

namespace window_internal {

Gui gui;

namespace {

std::atomic<bool> sync_pending{false};

// A burst of lines (a replay's progress) is taken in a few large steps rather
// than thousands of small ones: the screen is brought up to date at most
// every SYNC_INTERVAL.
constexpr std::chrono::milliseconds SYNC_INTERVAL{25};
std::chrono::steady_clock::time_point last_sync;

int32_t key_state(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int32_t state = 0;
  if (buttons & Qt::LeftButton) state |= MOUSE_KS_LBUTTON;
  if (buttons & Qt::RightButton) state |= MOUSE_KS_RBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MOUSE_KS_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MOUSE_KS_CONTROL;
  if (buttons & Qt::MiddleButton) state |= MOUSE_KS_MBUTTON;
  return state;
}

}  // namespace

namespace {

EventQueue posted;

}  // namespace

void open_posts() {
  posted.open();
  auto* notifier = new QSocketNotifier(posted.wake_fd(), QSocketNotifier::Read, gui.invoker);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { posted.run_posted(); });
}

void close_posts() { posted.close(); }

void post(std::function<void()> fn) { posted.post(std::move(fn)); }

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

}  // namespace window_internal

void ring_bell() {
  window_internal::bells_rung.fetch_add(1);
  window_internal::post([] { QApplication::beep(); });
}

namespace window_internal {

bool is_gui_thread() { return gui_running && std::this_thread::get_id() == gui.thread; }

void run_blocking(const std::function<void()>& fn) {
  if (is_gui_thread()) {
    fn();
    return;
  }
  if (!gui_running) return;
  posted.post_and_wait(fn);
}

QString to_qstring(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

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

// ---- Drawing area

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(200, 150);
}

void DrawingArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor background = QColor::fromRgb(palette_rgb(background_index()));
  with_last_frame([&](const QImage& frame) {
    if (frame.isNull()) {
      painter.fillRect(rect(), background);
      return;
    }
    painter.drawImage(0, 0, frame);
    if (frame.width() < width()) painter.fillRect(frame.width(), 0, width() - frame.width(), height(), background);
    if (frame.height() < height())
      painter.fillRect(0, frame.height(), frame.width(), height() - frame.height(), background);
  });
}

void DrawingArea::resizeEvent(QResizeEvent*) {
  if (!gui.fixed_size) set_drawing_size(width(), height());
}

void DrawingArea::mouse(QMouseEvent* e, bool twice) {
  int32_t event = 0;
  if (e->button() == Qt::LeftButton) event = twice ? MOUSE_LEFT_DOUBLE : MOUSE_LEFT_DOWN;
  if (e->button() == Qt::RightButton) event = twice ? MOUSE_RIGHT_DOUBLE : MOUSE_RIGHT_DOWN;
  if (event == 0) return;
  const QPoint at = e->position().toPoint();
  dispatch_mouse(event, key_state(e->buttons(), e->modifiers()), at.x(), at.y());
}

// ---- Text pane

TextPane::TextPane(int unit, QWidget* parent) : QWidget(parent), unit_(unit) {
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

void TextPane::append(const std::deque<std::string>& lines) {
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

void TextPane::set_waiting(bool waiting, bool pause) {
  input->setEnabled(waiting);
  if (button) button->setEnabled(waiting);
  notice->setVisible(waiting);
  notice->setText(pause ? QStringLiteral("<b>Press Enter to continue</b>")
                        : QStringLiteral("<b>Type and press Enter:</b>"));
}

void TextPane::set_colours(int text, int background) {
  QPalette p = view->palette();
  p.setColor(QPalette::Text, QColor::fromRgb(palette_rgb(text)));
  p.setColor(QPalette::Base, QColor::fromRgb(palette_rgb(background)));
  view->setPalette(p);
}

void TextPane::submit() {
  const std::string text = input->text().toStdString();
  input->clear();
  enter_line(unit_, text);
}

// ---- Prompt window and frame

PromptWindow::PromptWindow(int unit, uint64_t generation, QWidget* parent)
    : QWidget(parent, Qt::Dialog), unit(unit), generation(generation) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  pane = new TextPane(unit, this);
  layout->addWidget(pane);
}

void PromptWindow::closeEvent(QCloseEvent* e) { e->ignore(); }

Frame::Frame() {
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
  install_menus(this, help);
}

void Frame::show_about() {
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

namespace {
std::mutex close_question_mutex;
std::string close_question;  // asked before the frame closes; empty: not asked
}  // namespace

void Frame::closeEvent(QCloseEvent* e) {
  QString question;
  {
    std::lock_guard<std::mutex> lock(close_question_mutex);
    question = to_qstring(close_question);
  }
  if (!question.isEmpty() && gui.dialogs) {
    // A survey ended by one key by mistake cannot be taken back: ask, with
    // No as the default for Enter and Escape. The main program goes on
    // recording meanwhile.
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
      e->ignore();
      return;
    }
  }
  e->accept();
  end_program(0);
}

void Frame::keyPressEvent(QKeyEvent* e) {
  if (!deliver_key_press(*e)) QMainWindow::keyPressEvent(e);
}

void DrawingArea::wheelEvent(QWheelEvent* e) { deliver_wheel(*e); }

// What the keys need of the widgets (window_keys.h).
QLineEdit* waiting_input_line() {
  sync_widgets();
  if (!gui.prompts.empty()) return gui.prompts.rbegin()->second->pane->input;
  return gui.messages && gui.messages->input->isEnabled() ? gui.messages->input : nullptr;
}
QWidget* drawing_area_widget() { return gui.area; }
QMainWindow* frame_widget() { return gui.frame; }

// ---- Placing prompt windows

namespace {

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


// ---- Sync

// A child window's changes since the last sync.
struct ChildUpdate {
  int unit;
  uint64_t generation;
  std::string title;
  std::deque<std::string> lines;
  bool geometry_dirty, has_geometry, focus;
  WindowGeometry geometry;
};

// What a sync takes from the shared model, in one go under its lock.
struct Update {
  std::vector<ChildUpdate> children;  // the open child windows
  std::deque<std::string> main_lines;
  bool main_focus = false;
  std::string title;
  bool title_dirty = false, maximise = false, frame_geometry_request = false, main_geometry_set = false;
  WindowGeometry frame_geometry, main_geometry;
  int main_reads = 0, cell_w = 8, cell_h = 15;
  bool main_pause = false;
};

Update take_update() {
  Update u;
  std::lock_guard<std::mutex> lock(shared.mutex);
  for (auto& [unit, w] : shared.windows) {
    if (unit == MAIN_WINDOW) {
      u.main_lines.swap(w.pending);
      u.main_focus = w.focus_request;
      w.focus_request = false;
      continue;
    }
    if (!w.open) continue;
    ChildUpdate c{unit, w.generation, w.title, {}, w.geometry_dirty, w.has_geometry, w.focus_request, w.geometry};
    c.lines.swap(w.pending);
    w.geometry_dirty = w.focus_request = false;
    u.children.push_back(std::move(c));
  }
  u.title = shared.title;
  u.title_dirty = shared.title_dirty;
  u.maximise = shared.maximise_request;
  u.frame_geometry_request = shared.frame_geometry_request;
  u.frame_geometry = shared.frame_geometry;
  u.main_geometry_set = shared.main_geometry_set;
  u.main_geometry = shared.main_geometry;
  shared.title_dirty = shared.maximise_request = shared.frame_geometry_request = false;
  u.main_reads = shared.main_reads;
  u.main_pause = shared.main_pause;
  u.cell_w = shared.cell_w;
  u.cell_h = shared.cell_h;
  return u;
}

// The frame's title, the drawing area's preferred size, the frame's place.
void sync_frame(const Update& u) {
  if (u.title_dirty) gui.frame->setWindowTitle(to_qstring(u.title));
  const WindowGeometry& mg = u.main_geometry;
  if (u.main_geometry_set && mg.kind == 4 && mg.width > 0 && mg.height > 0)
    gui.area->preferred = QSize(mg.width * u.cell_w, mg.height * u.cell_h);
  const WindowGeometry& fg = u.frame_geometry;
  if (u.frame_geometry_request && fg.kind == 4) {
    gui.frame->setGeometry(fg.x * u.cell_w, fg.y * u.cell_h, std::max(fg.width * u.cell_w, 320),
                           std::max(fg.height * u.cell_h, 240));
  }
  if (u.maximise && !gui.fixed_size) maximise_frame();
}

// The message area: new lines, colours, and the input line while a read or
// pause waits on it.
void sync_messages(const Update& u) {
  gui.messages->append(u.main_lines);
  gui.messages->set_colours(text_colour_index(), text_background_index());
  // A read or pause on the main window: its input line gets the focus once,
  // when the wait starts.
  bool focus = u.main_focus;
  const bool waiting = u.main_reads > 0;
  if (waiting != gui.messages->input->isEnabled()) {
    gui.messages->set_waiting(waiting, u.main_pause);
    if (waiting) focus = true;
  }
  if (focus) {
    gui.frame->activateWindow();
    gui.frame->raise();
    gui.messages->input->setFocus();
  }
}

// Child windows closed (or closed and opened again) go.
void remove_closed_prompts(const std::vector<ChildUpdate>& children) {
  for (auto it = gui.prompts.begin(); it != gui.prompts.end();) {
    auto found = std::find_if(children.begin(), children.end(), [&](const ChildUpdate& c) {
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
}

// An open child window: made when new, given its lines, placed and focused.
void sync_prompt(const ChildUpdate& c, int cell_w, int cell_h) {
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

}  // namespace

void sync_widgets() {
  sync_pending = false;
  last_sync = std::chrono::steady_clock::now();
  if (!gui.frame) return;
  const Update u = take_update();
  sync_frame(u);
  sync_messages(u);
  remove_closed_prompts(u.children);
  for (const ChildUpdate& c : u.children) sync_prompt(c, u.cell_w, u.cell_h);
}

TextPane* text_pane(int unit) {
  if (unit == MAIN_WINDOW) return gui.messages;
  auto it = gui.prompts.find(unit);
  return it != gui.prompts.end() ? it->second->pane : nullptr;
}

namespace {

// The frame as the window manager placed it, decorations included, fitted
// into the screen's available area. Never a geometry of the full area for
// the client window itself: with a title bar above it the frame would run
// past the bottom, and a request that crosses the window manager's own
// maximising can leave the widgets laid out for a height the window does
// not have, the status strip below the screen's edge.
void fit_frame() {
  if (!gui.frame || gui.fixed_size || !gui.frame->isVisible()) return;
  QScreen* screen = gui.frame->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry(), frame = gui.frame->frameGeometry(),
              client = gui.frame->geometry();
  // Left alone when it fills the area (maximised), or lies inside it and the
  // operator chose its size; fitted when it runs past it or no window manager
  // maximised it.
  const bool inside = avail.contains(frame);
  const bool maximised = gui.frame->isMaximized() && frame.size() == avail.size();
  if (inside && (maximised || !gui.frame->isMaximized())) return;
  const QMargins decorations(client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom());
  gui.frame->setGeometry(avail.marginsRemoved(decorations));
}

}  // namespace

void maximise_frame() {
  gui.frame->showMaximized();
  // The window manager answers in its own time: look again when it has.
  for (int ms : {300, 1000, 3000}) QTimer::singleShot(ms, gui.frame, fit_frame);
}

}  // namespace window_internal

void ask_before_closing(std::string_view question) {
  std::lock_guard<std::mutex> lock(window_internal::close_question_mutex);
  window_internal::close_question = std::string(question);
}
