// The keyboard, the menus and the mouse wheel of the frame (window_keys.cpp),
// and what they need of the frame's widgets (window_qt.cpp). Qt side of the
// layer only; the system sees register_key_callback and add_menu (window.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QMainWindow;
class QMenu;
class QWheelEvent;
class QWidget;

namespace window_internal {

// Called by the frame's widgets on the GUI thread.
void install_menus(QMainWindow* frame, QMenu* help);  // the frame is built
bool deliver_key_press(QKeyEvent& event);              // false: not ours
void deliver_wheel(QWheelEvent& event);                // over the drawing area

// Forgets the key callback, menus and reserved keys (tests); the menus
// leave the screen at the next menu sync on the GUI thread.
void reset_keys();
void sync_menus();  // GUI thread

// A menu label as shown, without the "&" that marks its letter; and the
// lines of Help, "Keys": every key of the menus, then the reserved ones.
std::string shown_label(std::string_view label);
std::vector<std::string> keys_help_lines();

// From window_qt.cpp (GUI thread): the input line waiting for a typed line
// (an open child window's, else window 0's while a read waits), nullptr
// when none waits; and the drawing area.
QLineEdit* waiting_input_line();
QWidget* drawing_area_widget();
QMainWindow* frame_widget();

}  // namespace window_internal
