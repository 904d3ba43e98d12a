file(REMOVE_RECURSE
  "CMakeFiles/fuzz_settings.dir/tests/fuzz/fuzz_settings.cpp.o"
  "CMakeFiles/fuzz_settings.dir/tests/fuzz/fuzz_settings.cpp.o.d"
  "fuzz_settings"
  "fuzz_settings.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fuzz_settings.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
