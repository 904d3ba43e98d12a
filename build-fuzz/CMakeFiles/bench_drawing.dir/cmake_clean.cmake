file(REMOVE_RECURSE
  "CMakeFiles/bench_drawing.dir/bench/bench_drawing.cpp.o"
  "CMakeFiles/bench_drawing.dir/bench/bench_drawing.cpp.o.d"
  "bench_drawing"
  "bench_drawing.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bench_drawing.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
