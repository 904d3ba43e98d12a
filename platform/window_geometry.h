// Where a window goes and how large it is, in character cells. The shared
// state keeps one for the operator's prompt window; the window layer applies it.
#pragma once

#include <cstdint>

struct WindowGeometry {
  int16_t kind = 0;  // 2 maximise, 4 set position and size
  int16_t x = 0;
  int16_t y = 0;
  int16_t height = 0;
  int16_t width = 0;
};
