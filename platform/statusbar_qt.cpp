// The status bar on Qt Widgets. The program's thread only stores the newest
// items under a lock; a timer of the GUI thread takes them when they changed.
// Nothing is posted across threads, so the program never waits on the GUI and
// never reaches a frame that is being closed.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <memory>
#include <mutex>

#include "platform/statusbar.h"
#include "platform/statusbar_qt.h"

namespace {

// How often the GUI looks for new items: well under the once-a-second
// updates, and nothing but a flag test when there are none.
constexpr int LOOK_INTERVAL_MS = 200;

std::mutex items_mutex;
std::vector<StatusItem> wanted;  // the newest items from the program
bool changed = false;

// Background and text colours: dark text on amber, white on green and red,
// readable in a bright bridge and a darkened lab alike. Set as a palette, not
// a style sheet: the labels are repainted every second, and a palette paints
// for a fraction of a style sheet's cost.
void set_tone(QLabel* label, StatusTone tone) {
  QPalette p = label->palette();
  const QPalette plain = QApplication::palette(label);
  QColor background = plain.color(QPalette::Window), text = QColor(0x40, 0x40, 0x40);
  switch (tone) {
    case StatusTone::good: background = QColor(0x1e, 0x7d, 0x32), text = Qt::white; break;
    case StatusTone::doubtful: background = QColor(0xf2, 0xa9, 0x00), text = Qt::black; break;
    case StatusTone::bad: background = QColor(0xc6, 0x28, 0x28), text = Qt::white; break;
    case StatusTone::plain: break;
  }
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, text);
  label->setPalette(p);
}

void show_items(QStatusBar* bar, std::vector<QLabel*>& labels) {
  std::vector<StatusItem> items;
  {
    std::lock_guard<std::mutex> lock(items_mutex);
    if (!changed) return;
    changed = false;
    items = wanted;
  }
  while (labels.size() < items.size()) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("status_item_%1").arg(labels.size()));
    label->setAutoFillBackground(true);
    label->setContentsMargins(6, 1, 6, 1);
    label->setProperty("tone", -1);
    bar->addWidget(label);
    labels.push_back(label);
  }
  // Only what changed is set again: most seconds only a number changes.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i < items.size()) {
      const QString text = QString::fromStdString(items[i].text);
      const int tone = static_cast<int>(items[i].tone);
      if (labels[i]->text() != text) labels[i]->setText(text);
      if (labels[i]->property("tone").toInt() != tone) {
        set_tone(labels[i], items[i].tone);
        labels[i]->setProperty("tone", tone);
      }
      labels[i]->show();
    } else {
      labels[i]->hide();
    }
  }
}

}  // namespace

void set_status_items(const std::vector<StatusItem>& items) {
  std::lock_guard<std::mutex> lock(items_mutex);
  if (items == wanted) return;
  wanted = items;
  changed = true;
}

void attach_status_bar(QMainWindow* frame) {
  QStatusBar* bar = frame->statusBar();
  bar->setSizeGripEnabled(false);
  auto* timer = new QTimer(bar);
  auto labels = std::make_shared<std::vector<QLabel*>>();
  QObject::connect(timer, &QTimer::timeout, bar, [bar, labels] { show_items(bar, *labels); });
  timer->start(LOOK_INTERVAL_MS);
  show_items(bar, *labels);
}
