// Drawing into window 0's off-screen image: world and pixel coordinates, the
// palette, lines, rectangles, ellipses and graphic text. A redraw puts tens
// of thousands of shapes on the plot (track dots, bearing lines), so lines,
// rectangles and ellipses are scan-converted straight into the image's pixels
// rather than through one QPainter call each; only text goes through QPainter.
// Everything here runs on the main program's thread, except last_frame and
// with_last_frame (any thread) and set_drawing_size (the GUI thread).
#include "platform/window_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window.h"

namespace window_internal {

namespace {

constexpr QRgb PALETTE[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// Far enough outside any drawing area that clipping there changes no
// visible pixel, near enough that pixel arithmetic stays exact.
constexpr double FAR = 1.0e7;

std::atomic<int> requested_width{1152}, requested_height{645};

// The pixels of the canvas, for the scan converters.
struct Pixels {
  uint32_t* bits;
  qsizetype stride;  // in pixels
  int width, height;
  uint32_t value;
};

// World to pixel: the world window's edges fall on the first and last pixel
// columns and rows. pixel x = (x - xmin) * kx, pixel y = (y - y0) * ky.
struct Mapping {
  double xmin = 0, kx = 1, y0 = 0, ky = 1;
};

struct Graphics {
  QImage back;               // the frame being drawn
  bool back_stale = false;   // back holds an older frame than the one presented
  int colour = WHITE;        // lines, shapes, graphic text
  int background = WHITE;    // CLEARSCREEN
  bool have_window = false;  // a world window is set
  bool invert = false;
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  double cur_x = 0, cur_y = 0;  // current position, pixels
  std::string font_options = "t'Arial'h20p";
  // Worked out from the above when first needed; cleared when they change.
  bool have_pixels = false;
  Pixels pix{};
  bool have_mapping = false;
  Mapping map;
  // Size of the frame on the screen, the one the operator clicks on; empty
  // before the first present_frame.
  QSize shown_size;
};

Graphics g;

std::mutex front_mutex;
QImage front;  // the last presented frame
std::atomic<int> front_background{WHITE};
std::function<void()> frame_listener;
std::function<void()> colour_listener;
std::atomic<int> text_colour{BLACK}, text_background{WHITE};

QImage::Format image_format() { return QImage::Format_RGB32; }

uint32_t colour_value(int index) { return 0xFF000000u | PALETTE[index]; }

// The image changed hands or size.
void image_changed() {
  g.have_pixels = false;
  g.have_mapping = false;
}

// The image the next drawing goes into, with the presented frame's content
// when drawing goes on after present_frame without a CLEARSCREEN.
QImage& canvas() {
  if (g.back_stale) {
    image_changed();
    QImage shown;
    {
      std::lock_guard<std::mutex> lock(front_mutex);
      shown = front;
    }
    if (!shown.isNull() && !g.back.isNull() && shown.size() == g.back.size()) {
      std::memcpy(g.back.bits(), shown.constBits(), static_cast<size_t>(shown.sizeInBytes()));
    } else if (!shown.isNull()) {
      g.back = shown.copy();
    }
    g.back_stale = false;
  }
  if (g.back.isNull()) {
    image_changed();
    g.back = QImage(requested_width.load(), requested_height.load(), image_format());
    g.back.fill(colour_value(g.background));
  }
  return g.back;
}

const Pixels& pixels() {
  if (!g.have_pixels) {
    QImage& image = canvas();
    g.pix = Pixels{reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine() / 4, image.width(),
                   image.height(), colour_value(g.colour)};
    g.have_pixels = true;
  }
  return g.pix;
}

int map_width() { return g.back.isNull() ? requested_width.load() : g.back.width(); }
int map_height() { return g.back.isNull() ? requested_height.load() : g.back.height(); }

// The world window spread over a frame of width x height pixels.
Mapping mapping_for(int width, int height) {
  Mapping m;
  m.xmin = g.xmin;
  m.kx = std::max(width - 1, 1) / (g.xmax - g.xmin);
  const double ky = std::max(height - 1, 1) / (g.ymax - g.ymin);
  m.ky = g.invert ? -ky : ky;
  m.y0 = g.invert ? g.ymax : g.ymin;
  return m;
}

// The mapping of the frame being drawn.
const Mapping& current_mapping() {
  if (!g.have_mapping) {
    g.map = mapping_for(map_width(), map_height());
    g.have_mapping = true;
  }
  return g.map;
}

inline double pixel_x(const Mapping& m, double x) { return (x - m.xmin) * m.kx; }
inline double pixel_y(const Mapping& m, double y) { return (y - m.y0) * m.ky; }

inline void horizontal_run(const Pixels& p, long y, long x0, long x1) {
  if (y < 0 || y >= p.height) return;
  x0 = std::max(x0, 0L);
  x1 = std::min(x1, static_cast<long>(p.width) - 1);
  uint32_t* row = p.bits + y * p.stride;
  for (long x = x0; x <= x1; ++x) row[x] = p.value;
}

void vertical_run(const Pixels& p, long x, long y0, long y1) {
  if (x < 0 || x >= p.width) return;
  y0 = std::max(y0, 0L);
  y1 = std::min(y1, static_cast<long>(p.height) - 1);
  for (long y = y0; y <= y1; ++y) p.bits[y * p.stride + x] = p.value;
}

// Cuts the segment to the box [lo, hi] in both axes (Liang-Barsky); false
// when nothing of it is inside.
bool clip_segment(double& x0, double& y0, double& x1, double& y1, double lox, double hix, double loy,
                  double hiy) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lox, hix - x0, y0 - loy, hiy - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      double t = q[i] / p[i];
      if (p[i] < 0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
      } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
      }
    }
  }
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

// One pixel per column (or row, for steep lines), both end points included,
// the minor coordinate rounded from the exact line in 32.32 fixed point. The
// pixels depend on the end points only, not on the direction of drawing.
void draw_line(double fx0, double fy0, double fx1, double fy1) {
  if (!std::isfinite(fx0) || !std::isfinite(fy0) || !std::isfinite(fx1) || !std::isfinite(fy1)) return;
  const Pixels p = pixels();
  if (!clip_segment(fx0, fy0, fx1, fy1, -FAR, p.width + FAR, -FAR, p.height + FAR)) return;
  long x0 = std::lround(fx0), y0 = std::lround(fy0), x1 = std::lround(fx1), y1 = std::lround(fy1);
  const bool steep = std::labs(y1 - y0) > std::labs(x1 - x0);
  // Walk along the major axis u with the minor axis v.
  long u0 = steep ? y0 : x0, v0 = steep ? x0 : y0, u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
  if (u0 > u1) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  const long ulimit = steep ? p.height : p.width;
  const long vlimit = steep ? p.width : p.height;
  const long du = u1 - u0;
  const int64_t step = du == 0 ? 0 : (static_cast<int64_t>(v1 - v0) * (int64_t{1} << 32)) / du;
  long ustart = std::max(u0, 0L), uend = std::min(u1, ulimit - 1);
  if (ustart > uend) return;
  // The minor coordinate at u, rounded; it never decreases (or increases)
  // along the line, so the part on the image is one stretch.
  const int64_t origin = (static_cast<int64_t>(v0) << 32) + (int64_t{1} << 31);
  auto minor = [&](long u) { return static_cast<long>((origin + (u - u0) * step) >> 32); };
  auto inside = [&](long u) {
    const long m = minor(u);
    return m >= 0 && m < vlimit;
  };
  if (step != 0) {
    // Start near the ends of that stretch, then settle them exactly.
    const double slope = static_cast<double>(step) / 4294967296.0;
    double ua = u0 + (-1.0 - v0) / slope, ub = u0 + (vlimit - v0) / slope;
    if (ua > ub) std::swap(ua, ub);
    if (ua > ustart) ustart = std::min(uend + 1, static_cast<long>(std::floor(ua)) - 1);
    if (ub < uend) uend = std::max(ustart - 1, static_cast<long>(std::ceil(ub)) + 1);
  }
  while (ustart <= uend && !inside(ustart)) ++ustart;
  while (uend >= ustart && !inside(uend)) --uend;
  if (ustart > uend) return;
  int64_t v = origin + (ustart - u0) * step;
  const qsizetype stride = p.stride;
  const uint32_t value = p.value;
  long count = uend - ustart + 1;
  if (steep) {
    for (uint32_t* row = p.bits + ustart * stride; count > 0; --count, row += stride, v += step)
      row[v >> 32] = value;
  } else {
    for (uint32_t* column = p.bits + ustart; count > 0; --count, ++column, v += step)
      column[(v >> 32) * stride] = value;
  }
}

// The columns an ellipse covers on one row: centre cx, half-axes rx, ry
// measured to the outer edges of the extreme pixels.
struct Span {
  double left, right;  // empty when left > right
};

Span ellipse_span(double cx, double cy, double rx, double ry, long y) {
  const double d = (y - cy) / ry;
  const double t = 1.0 - d * d;
  if (t <= 0) return Span{1, 0};
  const double half = rx * std::sqrt(t);
  return Span{std::ceil(cx - half), std::floor(cx + half)};
}

long clamp_column(double x, int width) { return static_cast<long>(std::clamp(x, -1.0, static_cast<double>(width))); }

// The runs of the ellipse inscribed in the pixel box [x0, x1] x [y0, y1]
// (corners included), rows first..last: every row's run for a filled one, the
// pixels with a neighbour outside it for an outline. Calls put(y, left, right)
// with columns clamped to -1..width.
template <typename Put>
void ellipse_runs(double x0, double y0, double x1, double y1, long first, long last, bool filled, int width,
                  Put put) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double rx = (x1 - x0) / 2 + 0.5, ry = (y1 - y0) / 2 + 0.5;
  Span above = ellipse_span(cx, cy, rx, ry, first - 1);
  Span here = ellipse_span(cx, cy, rx, ry, first);
  for (long y = first; y <= last; ++y) {
    const Span below = ellipse_span(cx, cy, rx, ry, y + 1);
    if (here.left <= here.right) {
      const long l = clamp_column(here.left, width), r = clamp_column(here.right, width);
      if (filled) {
        put(y, l, r);
      } else {
        // Inside pixels have all four neighbours in the ellipse.
        const double il = std::max({above.left, below.left, here.left + 1});
        const double ir = std::min({above.right, below.right, here.right - 1});
        if (il > ir) {
          put(y, l, r);
        } else {
          put(y, l, clamp_column(il, width) - 1);
          put(y, clamp_column(ir, width) + 1, r);
        }
      }
    }
    above = here;
    here = below;
  }
}

// Track dots and marks are thousands of ellipses of one small size: their
// runs are worked out once per box size, relative to the box's top left.
struct Run {
  int16_t dy, left, right;
};
constexpr int SMALL = 64;
std::vector<Run> small_shapes[2][SMALL][SMALL];

const std::vector<Run>& small_shape(int w, int h, bool filled) {
  std::vector<Run>& runs = small_shapes[filled][w][h];
  if (runs.empty()) {
    ellipse_runs(0, 0, w, h, 0, h, filled, SMALL + 2, [&](long y, long l, long r) {
      if (l <= r) runs.push_back(Run{static_cast<int16_t>(y), static_cast<int16_t>(l), static_cast<int16_t>(r)});
    });
  }
  return runs;
}

void draw_ellipse(double fx0, double fy0, double fx1, double fy1, bool filled) {
  if (!std::isfinite(fx0) || !std::isfinite(fy0) || !std::isfinite(fx1) || !std::isfinite(fy1)) return;
  const Pixels p = pixels();
  const double x0 = std::nearbyint(std::min(fx0, fx1)), x1 = std::nearbyint(std::max(fx0, fx1));
  const double y0 = std::nearbyint(std::min(fy0, fy1)), y1 = std::nearbyint(std::max(fy0, fy1));
  if (x1 < 0 || y1 < 0 || x0 >= p.width || y0 >= p.height) return;
  if (x1 - x0 < SMALL && y1 - y0 < SMALL) {
    const long left = static_cast<long>(x0), top = static_cast<long>(y0);
    for (const Run& run : small_shape(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), filled))
      horizontal_run(p, top + run.dy, left + run.left, left + run.right);
    return;
  }
  const long first = static_cast<long>(std::max(y0, 0.0));
  const long last = static_cast<long>(std::min(y1, p.height - 1.0));
  ellipse_runs(x0, y0, x1, y1, first, last, filled, p.width,
               [&](long y, long l, long r) { horizontal_run(p, y, l, r); });
}

// Rectangle with both corners included.
void draw_rectangle(long x0, long y0, long x1, long y1, bool filled) {
  const Pixels p = pixels();
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (filled) {
    for (long y = std::max(y0, 0L); y <= std::min(y1, p.height - 1L); ++y) horizontal_run(p, y, x0, x1);
    return;
  }
  horizontal_run(p, y0, x0, x1);
  horizontal_run(p, y1, x0, x1);
  vertical_run(p, x0, y0, y1);
  vertical_run(p, x1, y0, y1);
}

// ---- Graphic text

struct FontChoice {
  QFont font;
  int ascent = 0;
};

std::map<std::string, FontChoice> fonts;

// Parses an option string such as "t'Arial'h20p": t'face', h height and
// w average character width in pixels, p proportional or f fixed pitch,
// b bold, i italic, u underlined. Unknown letters are ignored.
bool parse_font(std::string_view options, std::string& face, int& height, int& width, bool& fixed,
                bool& bold, bool& italic, bool& underline) {
  face = "Arial";
  height = 16;
  width = 0;
  fixed = bold = italic = underline = false;
  size_t i = 0;
  auto number = [&](int& out) {
    size_t start = i;
    int value = 0;
    while (i < options.size() && std::isdigit(static_cast<unsigned char>(options[i])) && i - start < 5) {
      value = value * 10 + (options[i] - '0');
      ++i;
    }
    if (i == start) return false;
    out = value;
    return true;
  };
  while (i < options.size()) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(options[i++])));
    switch (c) {
      case 't': {
        if (i >= options.size() || (options[i] != '\'' && options[i] != '"')) return false;
        char quote = options[i++];
        size_t end = options.find(quote, i);
        if (end == std::string_view::npos) return false;
        face = std::string(options.substr(i, end - i));
        i = end + 1;
        break;
      }
      case 'h':
        if (!number(height)) return false;
        break;
      case 'w':
        if (!number(width)) return false;
        break;
      case 'f': fixed = true; break;
      case 'p': fixed = false; break;
      case 'b': bold = true; break;
      case 'i': italic = true; break;
      case 'u': underline = true; break;
      default: break;
    }
  }
  return height > 0 && !face.empty();
}

// The font whose text line (ascent plus descent) is the asked height, so a
// 20-pixel label fits a 20-pixel slot; with a width, stretched so that its
// average character is that wide. Text is drawn without antialiasing: the
// plot's labels stay crisp and every text pixel has a palette colour.
const FontChoice* font_for(const std::string& options) {
  auto found = fonts.find(options);
  if (found != fonts.end()) return &found->second;
  std::string face;
  int height, width;
  bool fixed, bold, italic, underline;
  if (!parse_font(options, face, height, width, fixed, bold, italic, underline)) return nullptr;
  QFont font(QString::fromStdString(face));
  font.setStyleStrategy(QFont::NoAntialias);
  font.setFixedPitch(fixed);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setHintingPreference(QFont::PreferFullHinting);
  int size = std::max(1, height);
  font.setPixelSize(size);
  while (size > 1 && QFontMetrics(font).height() > height) font.setPixelSize(--size);
  if (width > 0) {
    int average = QFontMetrics(font).averageCharWidth();
    if (average > 0 && average != width) font.setStretch(std::clamp(100 * width / average, 1, 4000));
  }
  FontChoice choice{font, QFontMetrics(font).ascent()};
  return &fonts.emplace(options, choice).first->second;
}

bool valid_index(int index) { return index >= 0 && index < 16; }

}  // namespace

QRgb palette_rgb(int index) { return valid_index(index) ? PALETTE[index] : 0; }

int palette_index(QRgb rgb) {
  for (int i = 0; i < 16; ++i)
    if ((rgb & 0xFFFFFF) == PALETTE[i]) return i;
  return -1;
}

void set_drawing_size(int width, int height) {
  requested_width = std::max(width, 1);
  requested_height = std::max(height, 1);
}

QImage last_frame() {
  std::lock_guard<std::mutex> lock(front_mutex);
  return front;
}

void with_last_frame(const std::function<void(const QImage&)>& use) {
  std::lock_guard<std::mutex> lock(front_mutex);
  use(front);
}

int background_index() { return front_background.load(); }

void set_frame_listener(std::function<void()> listener) { frame_listener = std::move(listener); }
void set_colour_listener(std::function<void()> listener) { colour_listener = std::move(listener); }
int text_colour_index() { return text_colour.load(); }
int text_background_index() { return text_background.load(); }

void reset_graphics() {
  g = Graphics{};
  text_colour = BLACK;
  text_background = WHITE;
  std::lock_guard<std::mutex> lock(front_mutex);
  front = QImage();
  front_background = WHITE;
}

}  // namespace window_internal

using namespace window_internal;

int16_t SETTEXTCOLOR(int16_t index) {
  if (!valid_index(index)) return -1;
  int16_t previous = static_cast<int16_t>(text_colour.exchange(index));
  if (colour_listener) colour_listener();
  return previous;
}

// The background of the drawing area and of the windows' text lines.
int32_t SETBKCOLOR(int32_t index) {
  if (!valid_index(index)) return -1;
  int32_t previous = g.background;
  g.background = index;
  text_background = index;
  if (colour_listener) colour_listener();
  return previous;
}

void CLEARSCREEN() {
  const QSize size(requested_width.load(), requested_height.load());
  if (g.back.size() != size) g.back = QImage(size, image_format());
  image_changed();
  g.back_stale = false;
  g.back.fill(colour_value(g.background));
}

int16_t SETWINDOW(bool invert, double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return 0;
  if (x1 == x2 || y1 == y2) return 0;
  g.have_window = true;
  g.have_mapping = false;
  g.invert = invert;
  g.xmin = std::min(x1, x2);
  g.xmax = std::max(x1, x2);
  g.ymin = std::min(y1, y2);
  g.ymax = std::max(y1, y2);
  return 1;
}

WorldPoint GETWINDOWCOORD(int32_t x, int32_t y) {
  // A click is on the frame the operator sees. After a resize that frame
  // and the image behind it (the frame shown before) differ in size, so map
  // with the shown frame's own size.
  const Mapping m = g.shown_size.isEmpty() ? current_mapping()
                                           : mapping_for(g.shown_size.width(), g.shown_size.height());
  return WorldPoint{m.xmin + x / m.kx, m.y0 + y / m.ky};
}

int16_t SETCOLOR(int16_t index) {
  if (!valid_index(index)) return -1;
  int16_t previous = static_cast<int16_t>(g.colour);
  g.colour = index;
  g.pix.value = colour_value(index);
  return previous;
}

void MOVETO(int16_t x, int16_t y) {
  g.cur_x = x;
  g.cur_y = y;
}

int16_t LINETO(int16_t x, int16_t y) {
  draw_line(g.cur_x, g.cur_y, x, y);
  g.cur_x = x;
  g.cur_y = y;
  return 1;
}

void MOVETO_W(double x, double y) {
  const Mapping& m = current_mapping();
  g.cur_x = pixel_x(m, x);
  g.cur_y = pixel_y(m, y);
}

int16_t LINETO_W(double x, double y) {
  const Mapping& m = current_mapping();
  const double px = pixel_x(m, x), py = pixel_y(m, y);
  draw_line(g.cur_x, g.cur_y, px, py);
  g.cur_x = px;
  g.cur_y = py;
  return std::isfinite(px) && std::isfinite(py) ? 1 : 0;
}

int16_t RECTANGLE(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (control != SHAPE_FILLED && control != SHAPE_OUTLINE) return 0;
  draw_rectangle(x1, y1, x2, y2, control == SHAPE_FILLED);
  return 1;
}

int16_t ELLIPSE_W(int16_t control, double x1, double y1, double x2, double y2) {
  if (control != SHAPE_FILLED && control != SHAPE_OUTLINE) return 0;
  const Mapping& m = current_mapping();
  draw_ellipse(pixel_x(m, x1), pixel_y(m, y1), pixel_x(m, x2), pixel_y(m, y2), control == SHAPE_FILLED);
  return 1;
}

int16_t INITIALIZEFONTS() { return qGuiApp ? 1 : -1; }

int16_t SETFONT(std::string_view options) {
  if (!qGuiApp) return -1;
  std::string key(options);
  if (!font_for(key)) return -1;
  g.font_options = key;
  return 0;
}

void OUTGTEXT(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  // Fonts need the application; a unit test that draws without starting the
  // layer gets no text.
  if (text.empty() || !qGuiApp) return;
  const FontChoice* choice = font_for(g.font_options);
  if (!choice) return;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QImage& image = canvas();
  {
    QPainter painter(&image);
    painter.setFont(choice->font);
    painter.setPen(QColor::fromRgb(palette_rgb(g.colour)));
    painter.drawText(QPointF(std::round(g.cur_x), std::round(g.cur_y) + choice->ascent), s);
  }
  g.cur_x += QFontMetrics(choice->font).horizontalAdvance(s);
}

void present_frame() {
  canvas();
  {
    std::lock_guard<std::mutex> lock(front_mutex);
    std::swap(front, g.back);
    g.shown_size = front.size();
    image_changed();
    front_background = g.background;
  }
  g.back_stale = true;
  if (frame_listener) frame_listener();
}

int drawing_width() { return requested_width.load(); }
int drawing_height() { return requested_height.load(); }
