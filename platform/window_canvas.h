// Inside the window layer: the off-screen image window 0 is drawn into, and
// what the screen side needs of it. The main program's thread draws; the GUI
// thread only takes finished frames.
#pragma once

#include <QImage>
#include <QRgb>
#include <functional>

namespace window_internal {

// Colour of a palette index 0..15 (out of range: black).
QRgb palette_rgb(int index);
// Palette index of a colour, or -1 when it is none of the sixteen.
int palette_index(QRgb rgb);

// Size the next frame gets (the drawing area's size, set by the GUI).
void set_drawing_size(int width, int height);

// The last presented frame (a shallow copy; cheap) and the background colour
// the screen fills around it.
QImage last_frame();
// Calls `use` with the last presented frame, which is held still meanwhile
// (the next present_frame waits): the GUI paints from it this way, so that
// every hand-over of pixels between the threads goes through one mutex, which
// a thread checker can follow (Qt's shared-image counts are out of its sight).
void with_last_frame(const std::function<void(const QImage&)>& use);
int background_index();

// Called after every present_frame, on the drawing thread.
void set_frame_listener(std::function<void()> listener);

// Colours of the windows' text lines (SETTEXTCOLOR, SETBKCOLOR), and a
// listener called when they change.
int text_colour_index();
int text_background_index();
void set_colour_listener(std::function<void()> listener);

// Back to the state at start: no frame, default colours, no world window.
void reset_graphics();

}  // namespace window_internal
