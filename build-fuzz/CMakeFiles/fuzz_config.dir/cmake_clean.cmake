file(REMOVE_RECURSE
  "CMakeFiles/fuzz_config.dir/tests/fuzz/fuzz_config.cpp.o"
  "CMakeFiles/fuzz_config.dir/tests/fuzz/fuzz_config.cpp.o.d"
  "fuzz_config"
  "fuzz_config.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fuzz_config.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
