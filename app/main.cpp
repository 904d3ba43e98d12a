// The program's entry: the window layer runs the GUI and starts the main
// program on a thread of its own. Everything the program needs comes from the
// working directory; the only arguments are the two that ask about the
// program itself.
#include <cstdio>
#include <cstring>

#include "app/mainprog.h"
#include "core/version.h"
#include "platform/window.h"

namespace {

const char* const USAGE = R"(Usage: bronvelt [--help | --version]

Whale bearing plotter: tracks the survey ship from a GPS receiver, takes
bearings to calling whales from a bearing device or the keyboard, and plots
them as pairs of lines from where the towed hydrophones were.

Run it without arguments in a survey directory holding BRONVELT2.INP (and,
when wanted, bronvelt.conf); it records the survey there (VELThhmm.Mdd,
BAK_hhmm.Mdd, LOG_hhmm.Mdd, GPS.ERR). The serial devices are the entries COM1,
COM2, ... of that directory when they exist, else /dev/ttyS0, /dev/ttyS1, ...

  --help      this text
  --version   the program's version

The manual page (man bronvelt) describes the configuration file, the panel
and the records.
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("bronvelt %s\n", BRONVELT_VERSION);
      return 0;
    }
    std::fprintf(stderr,
                 "bronvelt: unexpected argument '%s': the program takes no arguments and works in the "
                 "current directory (see --help)\n",
                 argv[1]);
    return 2;
  }
  return run_application(argc, argv, MAIN__);
}
