/*
 * Removal shifts later entries down one place, so CANDXX[1..NCAND] keeps no gaps and index 0 can
 * mean absent.
 */
#include "core/candidatetable.h"

long FIND_CANDIDATE(int32_t NUMBER) {
  for (long i = 1; i <= NCAND; ++i)
    if (CANDXX[i].fit.number == NUMBER) return i;
  return 0;
}

void DROP_CANDIDATE(int32_t NUMBER) {
  const long at = FIND_CANDIDATE(NUMBER);
  if (at == 0) return;
  for (long i = at; i < NCAND; ++i) CANDXX[i] = CANDXX[i + 1];
  NCAND -= 1;
  if (CANDSEL == NUMBER) CANDSEL = 0;
}

void KEEP_CANDIDATE(const CandidateMark& CANDIDATE) {
  const long at = FIND_CANDIDATE(CANDIDATE.fit.number);
  // The old entry comes out first, so a full table replaces its own number without evicting entry
  // 1.
  if (at != 0) {
    for (long i = at; i < NCAND; ++i) CANDXX[i] = CANDXX[i + 1];
    NCAND -= 1;
  } else if (NCAND >= MAXCAND) {
    CANDXX.drop_first(MAXCAND);
    NCAND = MAXCAND - 1;
  }
  NCAND += 1;
  CANDXX[NCAND] = CANDIDATE;
}
