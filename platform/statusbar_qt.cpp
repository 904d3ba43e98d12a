// The status bar on Qt Widgets. The program's thread only stores the newest
// items under a lock; a timer of the GUI thread takes them when they changed.
// Nothing is posted across threads, so the program never waits on the GUI and
// never reaches a frame that is being closed.
#include <QHBoxLayout>
#include <QLabel>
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

// Text colour on background: dark text on amber, white on green and red,
// readable in a bright bridge and a darkened lab alike.
QString style_of(StatusTone tone) {
  switch (tone) {
    case StatusTone::good: return QStringLiteral("QLabel { background: #1e7d32; color: white; padding: 1px 6px; }");
    case StatusTone::doubtful: return QStringLiteral("QLabel { background: #f2a900; color: black; padding: 1px 6px; }");
    case StatusTone::bad: return QStringLiteral("QLabel { background: #c62828; color: white; padding: 1px 6px; }");
    case StatusTone::plain: break;
  }
  return QStringLiteral("QLabel { color: #404040; padding: 1px 6px; }");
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
    bar->addWidget(label);
    labels.push_back(label);
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i < items.size()) {
      labels[i]->setText(QString::fromStdString(items[i].text));
      labels[i]->setStyleSheet(style_of(items[i].tone));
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
