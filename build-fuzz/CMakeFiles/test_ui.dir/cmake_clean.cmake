file(REMOVE_RECURSE
  "CMakeFiles/test_ui.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_ui.dir/tests/support/test_main.cpp.o.d"
  "CMakeFiles/test_ui.dir/tests/ui/test_onscreen.cpp.o"
  "CMakeFiles/test_ui.dir/tests/ui/test_onscreen.cpp.o.d"
  "CMakeFiles/test_ui.dir/tests/ui/test_panel.cpp.o"
  "CMakeFiles/test_ui.dir/tests/ui/test_panel.cpp.o.d"
  "CMakeFiles/test_ui.dir/tests/ui/test_prompts.cpp.o"
  "CMakeFiles/test_ui.dir/tests/ui/test_prompts.cpp.o.d"
  "CMakeFiles/test_ui.dir/tests/ui/test_readout.cpp.o"
  "CMakeFiles/test_ui.dir/tests/ui/test_readout.cpp.o.d"
  "test_ui"
  "test_ui.pdb"
  "test_ui[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_ui.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
