// The bridge feed: target sentences (bridge/tll.h) over the platform's UDP
// sender, with the UTC time each fix of this run was sent with kept by fix
// number, so that every resend is the same sentence.
#include "whales/bridgefeed.h"

#include <cmath>

#include "bridge/tll.h"
#include "core/agerules.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/stop.h"
#include "platform/udp.h"

namespace {

bool feed_on() { return !SETTINGS.bridge_udp.empty() && !REPLAY; }

// A fix whose side is known is one target, tracked. While the side is not
// known both solutions go, each as a query, the mirror under its own target
// number (bridge/tll.h). A withdrawn fix: the same targets, lost.
void send(const WhaleMark& mark, bool withdrawn = false) {
  const std::string& talker = SETTINGS.bridge_talker;
  const char status = withdrawn ? TLL_LOST : mark.ambiguous ? TLL_QUERY : TLL_TRACKING;
  const double utc_of_day_s = FEED_UTC_OF_DAY(mark);
  udp_feed_send(TLL_SENTENCE(talker, mark.number, mark.lat, mark.lon, utc_of_day_s, status));
  if (mark.ambiguous)
    udp_feed_send(TLL_SENTENCE(talker, mark.number, mark.mirror_lat, mark.mirror_lon, utc_of_day_s, status, true));
}

}  // namespace

void START_BRIDGE_FEED() {
  if (!feed_on()) return;
  udp_feed_start(SETTINGS.bridge_udp);
  at_program_end(udp_feed_stop);
}

void FEED_WHALE_FIX(const WhaleMark& mark) {
  STATE.feed_utc_s[mark.number] = std::fmod(computer_utc_seconds(), 86400.0);
  if (feed_on()) send(mark);
}

double FEED_UTC_OF_DAY(const WhaleMark& mark) {
  const auto sent = STATE.feed_utc_s.find(mark.number);
  return sent == STATE.feed_utc_s.end() ? -1.0 : sent->second;
}

void FEED_WITHDRAWN_FIX(const WhaleMark& mark) {
  if (feed_on() && FEED_UTC_OF_DAY(mark) >= 0) send(mark, true);
}

bool FEED_RESENDS(const WhaleMark& mark, int32_t NOW) {
  return FEED_UTC_OF_DAY(mark) >= 0 && mark.pack != 0 && WHALE_FIX_YOUNG(mark, NOW);
}

void FEED_RESEND_FIXES(int32_t NOW) {
  if (!feed_on()) return;
  for (long i = 1; i <= NWHALE; ++i)
    if (FEED_RESENDS(WHALEXX[i], NOW)) send(WHALEXX[i]);
}
