file(REMOVE_RECURSE
  "CMakeFiles/test_platform.dir/tests/platform/test_drawing.cpp.o"
  "CMakeFiles/test_platform.dir/tests/platform/test_drawing.cpp.o.d"
  "CMakeFiles/test_platform.dir/tests/platform/test_text_windows.cpp.o"
  "CMakeFiles/test_platform.dir/tests/platform/test_text_windows.cpp.o.d"
  "CMakeFiles/test_platform.dir/tests/platform/test_udp.cpp.o"
  "CMakeFiles/test_platform.dir/tests/platform/test_udp.cpp.o.d"
  "CMakeFiles/test_platform.dir/tests/platform/test_window_input.cpp.o"
  "CMakeFiles/test_platform.dir/tests/platform/test_window_input.cpp.o.d"
  "CMakeFiles/test_platform.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_platform.dir/tests/support/test_main.cpp.o.d"
  "test_platform"
  "test_platform.pdb"
  "test_platform[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
