file(REMOVE_RECURSE
  "CMakeFiles/test_core.dir/tests/core/test_clock.cpp.o"
  "CMakeFiles/test_core.dir/tests/core/test_clock.cpp.o.d"
  "CMakeFiles/test_core.dir/tests/core/test_freeform.cpp.o"
  "CMakeFiles/test_core.dir/tests/core/test_freeform.cpp.o.d"
  "CMakeFiles/test_core.dir/tests/core/test_numfmt.cpp.o"
  "CMakeFiles/test_core.dir/tests/core/test_numfmt.cpp.o.d"
  "CMakeFiles/test_core.dir/tests/core/test_settings.cpp.o"
  "CMakeFiles/test_core.dir/tests/core/test_settings.cpp.o.d"
  "CMakeFiles/test_core.dir/tests/core/test_state.cpp.o"
  "CMakeFiles/test_core.dir/tests/core/test_state.cpp.o.d"
  "CMakeFiles/test_core.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_core.dir/tests/support/test_main.cpp.o.d"
  "test_core"
  "test_core.pdb"
  "test_core[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
