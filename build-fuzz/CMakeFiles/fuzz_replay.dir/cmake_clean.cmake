file(REMOVE_RECURSE
  "CMakeFiles/fuzz_replay.dir/tests/fuzz/fuzz_replay.cpp.o"
  "CMakeFiles/fuzz_replay.dir/tests/fuzz/fuzz_replay.cpp.o.d"
  "fuzz_replay"
  "fuzz_replay.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fuzz_replay.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
