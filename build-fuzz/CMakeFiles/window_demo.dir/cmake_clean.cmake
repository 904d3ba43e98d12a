file(REMOVE_RECURSE
  "CMakeFiles/window_demo.dir/tests/e2e/window_demo.cpp.o"
  "CMakeFiles/window_demo.dir/tests/e2e/window_demo.cpp.o.d"
  "window_demo"
  "window_demo.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/window_demo.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
