file(REMOVE_RECURSE
  "CMakeFiles/test_locate.dir/tests/locate/test_whalefix.cpp.o"
  "CMakeFiles/test_locate.dir/tests/locate/test_whalefix.cpp.o.d"
  "test_locate"
  "test_locate.pdb"
  "test_locate[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_locate.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
