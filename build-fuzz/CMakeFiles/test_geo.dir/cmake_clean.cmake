file(REMOVE_RECURSE
  "CMakeFiles/test_geo.dir/tests/geo/test_greatcircle.cpp.o"
  "CMakeFiles/test_geo.dir/tests/geo/test_greatcircle.cpp.o.d"
  "CMakeFiles/test_geo.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_geo.dir/tests/support/test_main.cpp.o.d"
  "test_geo"
  "test_geo.pdb"
  "test_geo[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_geo.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
