// Candidate whales in the live program: the grouping fed bearing by bearing,
// its changes recorded and kept for the plot, and the operator's three keys.
#include "whales/candidates.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "associate/associate.h"
#include "core/candidatetable.h"
#include "core/numfmt.h"
#include "core/packedclock.h"
#include "core/settings.h"
#include "platform/textio.h"
#include "plot/redraw.h"
#include "record/fitrecord.h"
#include "record/fixfile.h"
#include "whales/adopt.h"
#include "whales/whalefix.h"
#include "whales/zonealarm.h"

namespace {

std::unique_ptr<Associator> GROUPING;

Associator& grouping() {
  if (!GROUPING) {
    AssociateSettings s;
    s.window_min = SETTINGS.associate_window_min;
    s.propose_at = SETTINGS.associate_propose_at;
    s.sigma = SETTINGS.fix_sigma_deg;
    s.depth_min_m = SETTINGS.fix_depth_min_m;
    s.depth_max_m = SETTINGS.fix_depth_max_m;
    s.swim_mps = SETTINGS.fix_swim_mps;
    s.array_depth_m = SETTINGS.fix_array_depth_m;
    GROUPING = std::make_unique<Associator>(s);
  }
  return *GROUPING;
}

// A candidate's fit on the side that fits: the grouping fits from a point of
// its own choosing, and a fit that moved to the other side is as settled as
// a RESOLVED one (an OTHER_SIDE record means a position on the wrong side).
WhaleFix settled(WhaleFix fix) {
  if (fix.verdict == FixVerdict::OTHER_SIDE) fix.verdict = FixVerdict::RESOLVED;
  return fix;
}

// A packed local time as hhmmss, the recorded bearings' time of day.
int32_t time_of_day(double packed) {
  const long long s = static_cast<long long>(packed) % 86400;
  return static_cast<int32_t>(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
}

void record_end(char code, int32_t number, int32_t other = 0) {
  FixRecord record;
  record.code = code;
  record.number = number;
  record.other = other;
  RECORD_WHALE_FIX(record);
}

void keep(const Candidate& c, bool proposed) {
  const WhaleFix fix = settled(c.fix);
  FixRecord record = fix_record_of(fix, CURLAT, CURLONG);
  record.code = PROPOSED_CODE;
  record.number = c.number;
  for (double t : c.times) record.members.push_back(time_of_day(t));
  RECORD_WHALE_FIX(record);

  CandidateMark mark;
  mark.fit = WHALE_MARK_OF(fix, c.number, packed_clock_now());
  mark.members = static_cast<int32_t>(c.members.size());
  KEEP_CANDIDATE(mark);
  if (proposed)
    write_line(MAIN_WINDOW, " CANDIDATE " + std::to_string(c.number) + ": " + std::to_string(fix.n) +
                                " BEARINGS, " + FIX_VERDICT_NAME(fix.verdict) + " (N SHOWS IT, Y CONFIRMS, X REJECTS)");
}

// Records and keeps what the grouping says changed; true when the plot must
// be drawn again.
bool take(const std::vector<CandidateEvent>& events) {
  for (const CandidateEvent& e : events) {
    const int32_t number = e.candidate.number;
    switch (e.kind) {
      case CandidateEventKind::PROPOSED:
      case CandidateEventKind::GREW: keep(e.candidate, e.kind == CandidateEventKind::PROPOSED); break;
      case CandidateEventKind::ABSORBED:
        record_end(ABSORBED_CODE, number, e.into);
        DROP_CANDIDATE(number);
        break;
      case CandidateEventKind::FORGOTTEN:
        record_end(FORGOTTEN_CODE, number);
        DROP_CANDIDATE(number);
        break;
      case CandidateEventKind::CONFIRMED:
      case CandidateEventKind::REJECTED: break;  // recorded by the operator's key
    }
  }
  if (events.empty()) return false;
  ZONE_CHECK();  // a candidate grown into the exclusion zone: the alarm, before the plot shows it
  return true;
}

// The chosen candidate as the grouping holds it; told on the main window
// when there is none.
std::optional<Candidate> chosen(const char* what) {
  std::optional<Candidate> c;
  if (CANDSEL != 0) c = grouping().candidate(CANDSEL);
  if (!c) write_line(MAIN_WINDOW, std::string(" ") + what + ": NO CANDIDATE CHOSEN: PRESS N TO CHOOSE ONE");
  return c;
}

}  // namespace

void RESET_CANDIDATES() { GROUPING.reset(); }

void ASSOCIATE_NEW_BEARING() {
  if (REPLAY || NBEAR < 1) return;
  AssociateBearing b;
  b.number = XNUMXX[NBEAR];
  if (!PLACE_LIVE_BEARING(NBEAR, b.bearing)) return;  // no ship's track yet to place it on
  if (take(grouping().add(b))) REDRAW();
}

void CANDIDATE_STEP() {
  static int16_t last_second = -1;
  if (REPLAY || ISEC == last_second) return;
  last_second = ISEC;
  if (!GROUPING) return;  // nothing grouped yet
  if (take(grouping().advance(static_cast<double>(packed_clock_now())))) REDRAW();
}

const CandidateMark* NEXT_CANDIDATE() {
  if (NCAND == 0) {
    CANDSEL = 0;
    return nullptr;
  }
  const long at = FIND_CANDIDATE(CANDSEL);
  const long next = at <= 1 ? NCAND : at - 1;
  CANDSEL = CANDXX[next].fit.number;
  return &CANDXX[next];
}

void CONFIRM_CANDIDATE() {
  const std::optional<Candidate> c = chosen("CONFIRM CANDIDATE");
  if (!c) return;
  grouping().confirm(c->number);
  DROP_CANDIDATE(c->number);
  const int32_t fix_number = ADOPT_WHALE_FIX(settled(c->fix), FixMade::CONFIRMED);
  record_end(CONFIRMED_CODE, c->number, fix_number);
  write_line(MAIN_WINDOW, " CANDIDATE " + std::to_string(c->number) + " CONFIRMED AS WHALE FIX " +
                              std::to_string(fix_number));
}

void REJECT_CANDIDATE() {
  const std::optional<Candidate> c = chosen("REJECT CANDIDATE");
  if (!c) return;
  grouping().reject(c->number);
  DROP_CANDIDATE(c->number);
  record_end(REJECTED_CODE, c->number);
  write_line(MAIN_WINDOW, " CANDIDATE " + std::to_string(c->number) + " REJECTED: ITS BEARINGS FORM NO CANDIDATE AGAIN");
}
