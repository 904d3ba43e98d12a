// Test hooks of the frame's keys, menus and mouse wheel (window_keys_test.h).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWheelEvent>

#include "platform/window_keys.h"
#include "platform/window_keys_test.h"
#include "platform/window_test.h"

using namespace window_internal;

namespace {

// Must run on the GUI thread, as it walks live widgets; the hooks below call it inside
// run_on_gui_thread. Null when no menu has the title.
QMenu* menu_titled(std::string_view title) {
  sync_menus();
  for (QAction* a : frame_widget()->menuBar()->actions())
    if (a->menu() && shown_label(a->text().toStdString()) == title) return a->menu();
  return nullptr;
}

// The label without the shortcut that follows a tab: "Keys\tX" gives "Keys". With no tab, find
// returns npos and substr keeps the whole text.
std::string item_label(QAction* item) {
  const std::string text = shown_label(item->text().toStdString());
  return text.substr(0, text.find('\t'));
}

}  // namespace

void inject_key(std::string_view text) {
  const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  run_on_gui_thread([&t] {
    QMainWindow* frame = frame_widget();
    frame->activateWindow();
    // Lets the activation take effect before the frame is asked which widget has the focus.
    QApplication::processEvents();
    QWidget* target = frame->focusWidget() ? frame->focusWidget() : frame;
    // The key code comes from the first character in upper case, as Qt numbers its letter keys,
    // while the event carries the text unchanged: "q" goes out as code 0x51 with text "q". Empty
    // text gives code 0.
    const int code = t.isEmpty() ? 0 : t[0].toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, t);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, t);
    QApplication::sendEvent(target, &release);
  });
}

// Turns the wheel over the middle of the drawing area. The delta is in eighths of a degree, so 120
// is one notch of a common mouse, and a positive value turns away from the user.
void inject_wheel(int angle_delta) {
  run_on_gui_thread([angle_delta] {
    QWidget* area = drawing_area_widget();
    const QPointF local(area->width() / 2.0, area->height() / 2.0);
    QWheelEvent wheel(local, area->mapToGlobal(local), QPoint(), QPoint(0, angle_delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
  });
}

bool focus_waiting_input() {
  bool waiting = false;
  run_on_gui_thread([&waiting] {
    if (QLineEdit* input = waiting_input_line()) {
      waiting = true;
      input->window()->activateWindow();
      input->setFocus();
    }
  });
  return waiting;
}

// Empty both when no input is waiting and when the waiting line holds nothing; focus_waiting_input
// tells the two apart.
std::string waiting_input_text() {
  std::string text;
  run_on_gui_thread([&text] {
    if (QLineEdit* input = waiting_input_line()) text = input->text().toStdString();
  });
  return text;
}

std::vector<std::string> menu_titles() {
  std::vector<std::string> titles;
  run_on_gui_thread([&titles] {
    sync_menus();
    for (QAction* a : frame_widget()->menuBar()->actions()) titles.push_back(shown_label(a->text().toStdString()));
  });
  return titles;
}

// Labels keep their tab and shortcut here, unlike the ones trigger_menu_item compares; a separator
// is an empty string, so positions match the menu.
std::vector<std::string> menu_items(std::string_view title) {
  std::vector<std::string> items;
  run_on_gui_thread([&] {
    if (QMenu* menu = menu_titled(title))
      for (QAction* item : menu->actions())
        items.push_back(item->isSeparator() ? "" : shown_label(item->text().toStdString()));
  });
  return items;
}

bool trigger_menu_item(std::string_view title, std::string_view label) {
  bool found = false;
  run_on_gui_thread([&] {
    QMenu* menu = menu_titled(title);
    if (!menu) return;
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && item_label(item) == label) {
        found = true;
        // Runs the item's handler before this returns. The first match ends the search.
        item->trigger();
        return;
      }
  });
  return found;
}

std::vector<std::string> keys_box_lines() {
  std::vector<std::string> lines;
  run_on_gui_thread([&lines] {
    QMenu* help = menu_titled("Help");
    if (!help) return;
    for (QAction* item : help->actions())
      if (item_label(item) == "Keys") item->trigger();
    for (QMessageBox* box : frame_widget()->findChildren<QMessageBox*>())
      if (box->isVisible() && box->windowTitle() == QStringLiteral("Keys")) {
        for (const QString& line : box->text().split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
        box->close();
      }
  });
  return lines;
}
