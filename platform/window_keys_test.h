// Test hooks of the frame's keys, menus and mouse wheel, for unit tests that
// run the layer with start_test_window_layer (window_test.h). Each runs on
// the GUI thread and returns when the delivered input has been handled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A key typed on the frame: a key event with this text to the frame's focus
// widget (the frame itself when none has the focus).
void inject_key(std::string_view text);
// The mouse wheel turned over the middle of the drawing area, in eighths of
// a degree (120 is one notch of an ordinary wheel; positive away from the
// operator).
void inject_wheel(int angle_delta);
// Gives the keyboard focus to the input line that waits for a typed line
// (a prompt's, or the message area's while a read waits), false when none
// waits; and the text in it.
bool focus_waiting_input();
std::string waiting_input_text();

// The menu bar's titles, the items of a menu ("label\tkey", "" for a
// separator), and an item picked by its label (false when there is none).
std::vector<std::string> menu_titles();
std::vector<std::string> menu_items(std::string_view title);
bool trigger_menu_item(std::string_view title, std::string_view label);
// Picks Help, "Keys" and returns the lines its box shows (empty when no box
// shows), closing the box again.
std::vector<std::string> keys_box_lines();
