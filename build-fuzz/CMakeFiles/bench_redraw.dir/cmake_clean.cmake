file(REMOVE_RECURSE
  "CMakeFiles/bench_redraw.dir/bench/bench_redraw.cpp.o"
  "CMakeFiles/bench_redraw.dir/bench/bench_redraw.cpp.o.d"
  "bench_redraw"
  "bench_redraw.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bench_redraw.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
