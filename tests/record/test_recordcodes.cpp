// bronvelt-files(5) documents every record code the program writes, and no
// code it does not: the lists of record/recordcodes.h against the page.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "record/recordcodes.h"
#include "tests/support/manual_page.h"

namespace {

template <std::size_t N>
std::set<char> codes_of(const RecordCode (&list)[N]) {
  std::set<char> codes;
  for (const auto& c : list) codes.insert(c.code);
  return codes;
}

TEST(RecordCodes, TheManualDocumentsEveryCodeWrittenAndNoOther) {
  struct Case {
    const char* file;
    std::set<char> written;
    std::string section, heading;
  };
  const Case cases[] = {
      {"track file", codes_of(TRACK_RECORD_CODES), "THE TRACK FILE", "Codes of the track file"},
      {"whale fix file", codes_of(FIX_RECORD_CODES), "THE WHALE FIX FILE", "Codes of the whale fix file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::set<char> documented = manual::documented_codes(c.section, c.heading);
    ASSERT_FALSE(documented.empty()) << "no codes found in bronvelt-files(5) under " << c.section << ", "
                                     << c.heading;
    for (char code : c.written)
      EXPECT_TRUE(documented.count(code)) << "code '" << code << "' is written but not documented";
    for (char code : documented)
      EXPECT_TRUE(c.written.count(code)) << "code '" << code << "' is documented but never written";
  }
}

TEST(RecordCodes, EachCodeIsListedOnce) {
  // Two entries for one code would give it two meanings.
  EXPECT_EQ(codes_of(TRACK_RECORD_CODES).size(), std::size(TRACK_RECORD_CODES));
  EXPECT_EQ(codes_of(FIX_RECORD_CODES).size(), std::size(FIX_RECORD_CODES));
}

}  // namespace
