file(REMOVE_RECURSE
  "CMakeFiles/bench_locate.dir/bench/bench_locate.cpp.o"
  "CMakeFiles/bench_locate.dir/bench/bench_locate.cpp.o.d"
  "bench_locate"
  "bench_locate.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bench_locate.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
