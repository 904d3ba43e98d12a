file(REMOVE_RECURSE
  "CMakeFiles/fuzz_gps.dir/tests/fuzz/fuzz_gps.cpp.o"
  "CMakeFiles/fuzz_gps.dir/tests/fuzz/fuzz_gps.cpp.o.d"
  "fuzz_gps"
  "fuzz_gps.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fuzz_gps.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
