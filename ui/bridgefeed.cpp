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

void send(const WhaleMark& mark) {
  udp_feed_send(TLL_SENTENCE(SETTINGS.bridge_talker, mark.number, mark.lat, mark.lon, mark.utc_of_day));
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

bool FEED_RESENDS(const WhaleMark& mark, int32_t NOW) {
  return mark.utc_of_day >= 0 && mark.pack != 0 && WHALE_FIX_YOUNG(mark, NOW);
}

void FEED_RESEND_FIXES(int32_t NOW) {
  if (!feed_on()) return;
  for (long i = 1; i <= NWHALE; ++i)
    if (FEED_RESENDS(WHALEXX[i], NOW)) send(WHALEXX[i]);
}
