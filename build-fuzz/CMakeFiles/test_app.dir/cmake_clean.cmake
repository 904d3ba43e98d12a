file(REMOVE_RECURSE
  "CMakeFiles/test_app.dir/tests/app/test_config.cpp.o"
  "CMakeFiles/test_app.dir/tests/app/test_config.cpp.o.d"
  "CMakeFiles/test_app.dir/tests/app/test_mainloop.cpp.o"
  "CMakeFiles/test_app.dir/tests/app/test_mainloop.cpp.o.d"
  "CMakeFiles/test_app.dir/tests/app/test_steps.cpp.o"
  "CMakeFiles/test_app.dir/tests/app/test_steps.cpp.o.d"
  "CMakeFiles/test_app.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_app.dir/tests/support/test_main.cpp.o.d"
  "test_app"
  "test_app.pdb"
  "test_app[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_app.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
