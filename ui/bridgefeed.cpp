#include "ui/bridgefeed.h"

#include <cmath>

#include "bridge/tll.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/stop.h"
#include "platform/udp.h"
#include "plot/redraw.h"

namespace {

bool feed_on() { return !SETTINGS.bridge_udp.empty() && !REPLAY; }

// A fix whose side is known is one target, tracked. While the side is not
// known both solutions go, each as a query, the mirror under its own target
// number (bridge/tll.h). A withdrawn fix: the same targets, lost.
void send(const WhaleMark& mark, bool withdrawn = false) {
  const std::string& talker = SETTINGS.bridge_talker;
  const char status = withdrawn ? TLL_LOST : mark.ambiguous ? TLL_QUERY : TLL_TRACKING;
  udp_feed_send(TLL_SENTENCE(talker, mark.number, mark.lat, mark.lon, mark.utc_of_day, status));
  if (mark.ambiguous)
    udp_feed_send(TLL_SENTENCE(talker, mark.number, mark.mirror_lat, mark.mirror_lon, mark.utc_of_day, status, true));
}

}  // namespace

void START_BRIDGE_FEED() {
  if (!feed_on()) return;
  udp_feed_start(SETTINGS.bridge_udp);
  at_program_end(udp_feed_stop);
}

void FEED_WHALE_FIX(WhaleMark& mark) {
  mark.utc_of_day = std::fmod(computer_utc_seconds(), 86400.0);
  if (feed_on()) send(mark);
}

void FEED_WITHDRAWN_FIX(const WhaleMark& mark) {
  if (feed_on() && mark.utc_of_day >= 0) send(mark, true);
}

bool FEED_RESENDS(const WhaleMark& mark, int32_t NOW) {
  return mark.utc_of_day >= 0 && mark.pack != 0 && WHALE_FIX_YOUNG(mark, NOW);
}

void FEED_RESEND_FIXES(int32_t NOW) {
  if (!feed_on()) return;
  for (long i = 1; i <= NWHALE; ++i)
    if (FEED_RESENDS(WHALEXX[i], NOW)) send(WHALEXX[i]);
}
