// The frame's keyboard, menus and mouse wheel. The operator works the panel
// with a touchpad on a rolling ship; every panel action also has a key and a
// menu item, and the wheel zooms. All three reach one key callback, on the
// GUI thread, as a click reaches the mouse callbacks: the system decides
// what a key does. Text typed into an input line (the message area's, a
// prompt's) stays text and never reaches the callback.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/textio.h"
#include "platform/window.h"
#include "platform/window_keys.h"
#include "platform/window_widgets.h"

namespace window_internal {
namespace {

// ---- What the program side registers (any thread, under the mutex)

struct Menu {
  std::string title;
  std::vector<std::pair<std::string, int32_t>> items;  // label, key (0: none)
};
struct Reserved {
  int32_t key;
  std::string label, note;
};

std::mutex keys_mutex;
KeyCallback key_callback = nullptr;
std::vector<Menu> menus;  // in the order added
std::vector<Reserved> reserved;

// ---- GUI thread only

QPointer<QMainWindow> frame;
QPointer<QMenu> help_menu;
std::map<std::string, QPointer<QMenu>> shown_menus;  // by title
QPointer<QMessageBox> keys_box;
int wheel_rest = 0;  // eighths of a degree towards the next notch

// One notch of an ordinary mouse wheel, in eighths of a degree.
constexpr int WHEEL_NOTCH = 120;

std::string key_name(int32_t key) { return std::string(1, static_cast<char>(key)); }

bool key_is_bound(int32_t key) {
  std::lock_guard<std::mutex> lock(keys_mutex);
  for (const Menu& m : menus)
    for (const auto& [label, k] : m.items)
      if (k == key) return true;
  return false;
}

void dispatch_key(int32_t key) {
  KeyCallback callback;
  {
    std::lock_guard<std::mutex> lock(keys_mutex);
    callback = key_callback;
  }
  if (!callback) return;
  int32_t unit = MAIN_WINDOW;
  callback(unit, key);
}

void post_menu_sync() {
  post([] { sync_menus(); });
}

}  // namespace

std::string shown_label(std::string_view label) {
  std::string s;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    s += label[i];
  }
  return s;
}

// Every key in the menus, then the reserved ones no menu has taken yet.
std::vector<std::string> keys_help_lines() {
  std::lock_guard<std::mutex> lock(keys_mutex);
  std::vector<std::string> lines{"Keys on the plot window (each also in a menu):"};
  auto taken = [](int32_t key) {
    for (const Menu& m : menus)
      for (const auto& item : m.items)
        if (item.second == key) return true;
    return false;
  };
  for (const Menu& m : menus)
    for (const auto& [label, key] : m.items)
      if (key != 0) lines.push_back("  " + key_name(key) + "   " + shown_label(label));
  for (const Reserved& r : reserved)
    if (!taken(r.key)) lines.push_back("  " + key_name(r.key) + "   " + r.label + " (" + r.note + ")");
  lines.push_back("Mouse wheel over the plot: away from you zooms in, towards you zooms out.");
  lines.push_back("Keys typed into a prompt or the message line are text, never actions.");
  return lines;
}

void sync_menus() {
  if (!frame || !help_menu) return;
  std::vector<Menu> wanted;
  {
    std::lock_guard<std::mutex> lock(keys_mutex);
    wanted = menus;
  }
  for (auto it = shown_menus.begin(); it != shown_menus.end();) {
    const bool kept = std::any_of(wanted.begin(), wanted.end(), [&](const Menu& m) { return m.title == it->first; });
    if (!kept && it->second) {
      frame->menuBar()->removeAction(it->second->menuAction());
      delete it->second;
    }
    it = kept ? std::next(it) : shown_menus.erase(it);
  }
  for (const Menu& m : wanted) {
    QPointer<QMenu>& menu = shown_menus[m.title];
    if (!menu) {
      menu = new QMenu(to_qstring(m.title), frame);
      frame->menuBar()->insertMenu(help_menu->menuAction(), menu);
    }
    menu->clear();
    for (const auto& [label, key] : m.items) {
      if (label.empty()) {
        menu->addSeparator();
        continue;
      }
      // The key shows in the menu's shortcut column; pressing it on the
      // frame comes through deliver_key_press, not through Qt's shortcuts,
      // so that a key typed into an input line stays text.
      QString text = to_qstring(label);
      if (key != 0) text += QLatin1Char('\t') + to_qstring(key_name(key));
      QAction* action = menu->addAction(text);
      if (key != 0) QObject::connect(action, &QAction::triggered, menu, [key = key] { dispatch_key(key); });
    }
  }
}

void install_menus(QMainWindow* main_frame, QMenu* help) {
  frame = main_frame;
  help_menu = help;
  QAction* keys = new QAction(QStringLiteral("&Keys"), help);
  help->insertAction(help->actions().isEmpty() ? nullptr : help->actions().first(), keys);
  QObject::connect(keys, &QAction::triggered, help, [] {
    QString text;
    for (const std::string& line : keys_help_lines()) text += to_qstring(line) + QLatin1Char('\n');
    text.chop(1);
    if (!keys_box) {
      keys_box = new QMessageBox(QMessageBox::Information, QStringLiteral("Keys"), QString(), QMessageBox::Ok, frame);
      keys_box->setAttribute(Qt::WA_DeleteOnClose);
      keys_box->setModal(false);
      keys_box->setTextFormat(Qt::PlainText);
      // The keys in a column of their own.
      QFont font(QStringLiteral("Liberation Mono"));
      font.setStyleHint(QFont::Monospace);
      keys_box->setFont(font);
    }
    keys_box->setText(text);
    keys_box->show();
    keys_box->raise();
  });
  sync_menus();
}

bool deliver_key_press(QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  if (text.size() != 1 || !text[0].isPrint()) return false;
  // The program waits for a typed line: the key is part of it.
  if (QLineEdit* input = waiting_input_line()) {
    input->insert(text);
    input->window()->show();
    input->window()->raise();
    input->window()->activateWindow();
    input->setFocus();
    return true;
  }
  const int32_t key = text[0].toUpper().unicode();
  if (!key_is_bound(key)) return false;
  dispatch_key(key);
  return true;
}

void deliver_wheel(QWheelEvent& event) {
  const int delta = event.angleDelta().y();
  if (delta == 0) return;
  event.accept();
  // A turn the other way starts a new count: half a notch one way and half
  // the other is no notch at all.
  if ((delta > 0) != (wheel_rest > 0)) wheel_rest = 0;
  wheel_rest += delta;
  for (; wheel_rest >= WHEEL_NOTCH; wheel_rest -= WHEEL_NOTCH)
    if (key_is_bound('+')) dispatch_key('+');
  for (; wheel_rest <= -WHEEL_NOTCH; wheel_rest += WHEEL_NOTCH)
    if (key_is_bound('-')) dispatch_key('-');
}

void reset_keys() {
  std::lock_guard<std::mutex> lock(keys_mutex);
  key_callback = nullptr;
  menus.clear();
  reserved.clear();
}

}  // namespace window_internal

// ---- The operations of window.h

int32_t register_key_callback(int32_t unit, KeyCallback callback) {
  if (unit != MAIN_WINDOW) return 0;
  std::lock_guard<std::mutex> lock(window_internal::keys_mutex);
  window_internal::key_callback = callback;
  return 1;
}

int32_t add_menu(std::string_view title, const std::vector<MenuItem>& items) {
  using namespace window_internal;
  int32_t result = 1;
  {
    std::lock_guard<std::mutex> lock(keys_mutex);
    menus.erase(std::remove_if(menus.begin(), menus.end(), [&](const Menu& m) { return m.title == title; }),
                menus.end());
    Menu menu{std::string(title), {}};
    auto taken = [&](int32_t key) {
      for (const Menu& m : menus)
        for (const auto& item : m.items)
          if (item.second == key) return true;
      for (const auto& item : menu.items)
        if (item.second == key) return true;
      return false;
    };
    for (const MenuItem& item : items) {
      int32_t key = item.key;
      if (key != 0 && taken(key)) {
        result = 0;
        key = 0;
      }
      menu.items.emplace_back(std::string(item.label), key);
    }
    menus.push_back(std::move(menu));
  }
  post_menu_sync();
  return result;
}

void reserve_key(int32_t key, std::string_view label, std::string_view note) {
  std::lock_guard<std::mutex> lock(window_internal::keys_mutex);
  window_internal::reserved.push_back({key, std::string(label), std::string(note)});
}
