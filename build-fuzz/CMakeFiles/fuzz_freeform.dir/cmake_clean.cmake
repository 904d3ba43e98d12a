file(REMOVE_RECURSE
  "CMakeFiles/fuzz_freeform.dir/tests/fuzz/fuzz_freeform.cpp.o"
  "CMakeFiles/fuzz_freeform.dir/tests/fuzz/fuzz_freeform.cpp.o.d"
  "fuzz_freeform"
  "fuzz_freeform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fuzz_freeform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
