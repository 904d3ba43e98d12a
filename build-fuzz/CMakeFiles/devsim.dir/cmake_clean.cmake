file(REMOVE_RECURSE
  "CMakeFiles/devsim.dir/tools/devsim.cpp.o"
  "CMakeFiles/devsim.dir/tools/devsim.cpp.o.d"
  "devsim"
  "devsim.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/devsim.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
