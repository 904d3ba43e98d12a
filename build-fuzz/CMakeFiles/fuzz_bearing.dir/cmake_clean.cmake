file(REMOVE_RECURSE
  "CMakeFiles/fuzz_bearing.dir/tests/fuzz/fuzz_bearing.cpp.o"
  "CMakeFiles/fuzz_bearing.dir/tests/fuzz/fuzz_bearing.cpp.o.d"
  "fuzz_bearing"
  "fuzz_bearing.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fuzz_bearing.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
