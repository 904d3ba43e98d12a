// The main of every unit-test program. Tests that draw or type start the
// window layer inside the process, with its GUI on a thread of its own that
// lives until the process ends; the program therefore ends without running
// static destructors, as the real program does, so that Qt's objects are not
// torn down under a GUI thread that is still painting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(result);
}
