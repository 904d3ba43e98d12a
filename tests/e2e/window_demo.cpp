// A small program on the window layer, run by test_window_demo.sh under a
// real X server: one of each primitive in each palette colour, in world and
// in pixel coordinates, a text line in each font, and a line typed into a
// prompt window. Layout, for a drawing area of W x H pixels:
//   world window x 0..16, y 0..10 (y up), colour i in the column x = i..i+1:
//     filled ellipse   (i+0.1, 9.9)-(i+0.9, 8.1)   centre (i+0.5, 9)
//     outlined ellipse (i+0.1, 7.9)-(i+0.9, 6.1)   centre (i+0.5, 7) empty
//     line             (i+0.2, 5.5)-(i+0.8, 5.5)   mid-point (i+0.5, 5.5)
//   pixels, from the row T = H / 2, colour i at column X = 10 + 30 i:
//     filled rectangle   (X, T)-(X+20, T+20)
//     outlined rectangle (X, T+30)-(X+20, T+50)
//     line               (X, T+60)-(X+20, T+60)
//   text, colour 5: "Bearing 045 TURNING" in t'Arial'h20p at (10, T+80),
//     "CURRENT LOCATION 32:30.00N" in t'Arial'h16w8 at (10, T+110),
//     after the prompt: "Typed: " and the line in t'Arial'h20p at (10, T+140).
// With an argument, the finished frame is also saved there as a PNG.
//
// Two other runs show how the program ends:
//   window_demo --stop            stops with a message for the operator
//   window_demo --records FILE    appends records to FILE for ever, each one
//                                 taking 300 ms, under the records' lock
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/stop.h"
#include "platform/textio.h"
#include "platform/window.h"
#include "platform/window_test.h"

namespace {

std::string png_path;

void draw_scene(const std::string& typed) {
  const int H = drawing_height();
  const int T = H / 2;
  SETWINDOW(true, 0, 10, 16, 0);
  SETBKCOLOR(WHITE);
  CLEARSCREEN();
  for (int16_t i = 0; i < 16; ++i) {
    SETCOLOR(i);
    ELLIPSE_W(SHAPE_FILLED, i + 0.1, 9.9, i + 0.9, 8.1);
    ELLIPSE_W(SHAPE_OUTLINE, i + 0.1, 7.9, i + 0.9, 6.1);
    MOVETO_W(i + 0.2, 5.5);
    LINETO_W(i + 0.8, 5.5);
    const int16_t X = static_cast<int16_t>(10 + 30 * i);
    RECTANGLE(SHAPE_FILLED, X, static_cast<int16_t>(T), X + 20, static_cast<int16_t>(T + 20));
    RECTANGLE(SHAPE_OUTLINE, X, static_cast<int16_t>(T + 30), X + 20, static_cast<int16_t>(T + 50));
    MOVETO(X, static_cast<int16_t>(T + 60));
    LINETO(X + 20, static_cast<int16_t>(T + 60));
  }
  INITIALIZEFONTS();
  SETCOLOR(PURPLE);
  SETFONT("t'Arial'h20p");
  MOVETO(10, static_cast<int16_t>(T + 80));
  OUTGTEXT("Bearing 045 TURNING");
  SETFONT("t'Arial'h16w8");
  MOVETO(10, static_cast<int16_t>(T + 110));
  OUTGTEXT("CURRENT LOCATION 32:30.00N");
  if (!typed.empty()) {
    SETFONT("t'Arial'h20p");
    MOVETO(10, static_cast<int16_t>(T + 140));
    OUTGTEXT("Typed: ");
    OUTGTEXT(typed);
  }
  present_frame();
}

void demo() {
  QWINSetAboutString("Window layer demonstration");
  WindowConfig config;
  const std::string title = "Window demo";
  title.copy(config.title, title.size());
  config.font_size = 0x0008000F;
  SETWINDOWCONFIG(config);
  SETWSIZEQQ(FRAME_UNIT, WindowGeometry{2, 0, 0, 0, 0});
  write_line(MAIN_WINDOW, " Drawing area " + std::to_string(drawing_width()) + " x " +
                              std::to_string(drawing_height()));
  draw_scene("");
  open_window(PROMPT_WINDOW, "", "Demo prompt");
  SETWSIZEQQ(PROMPT_WINDOW, WindowGeometry{4, 60, 36, 4, 60});
  write_line(PROMPT_WINDOW, " Type a line and press Enter:");
  std::string line;
  if (!read_line(PROMPT_WINDOW, line)) stop_program("No line was typed");
  close_window(PROMPT_WINDOW);
  write_line(MAIN_WINDOW, " Typed: " + line);
  draw_scene(line);
  if (!png_path.empty() && !save_frame_png(png_path)) stop_program("Cannot save " + png_path);
}

std::string records_path;

void stop_demo() {
  QWINSetAboutString("Window layer demonstration");
  WindowConfig config;
  const std::string title = "Window demo";
  title.copy(config.title, title.size());
  SETWINDOWCONFIG(config);
  stop_program(" CANNOT READ THE CONFIGURATION FILE");
}

// A record is written in two halves with a pause between: a program ended
// in the middle would leave a half record behind.
void records_demo() {
  write_line(MAIN_WINDOW, " Recording");
  for (int n = 1;; ++n) {
    {
      std::lock_guard<std::mutex> lock(record_write_mutex());
      std::ofstream out(records_path, std::ios::app);
      out << "record " << n << " begins" << std::flush;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      out << " and ends\n" << std::flush;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--stop") == 0) return run_application(argc, argv, stop_demo);
  if (argc > 2 && std::strcmp(argv[1], "--records") == 0) {
    records_path = argv[2];
    return run_application(argc, argv, records_demo);
  }
  if (argc > 1) png_path = argv[1];
  return run_application(argc, argv, demo);
}
