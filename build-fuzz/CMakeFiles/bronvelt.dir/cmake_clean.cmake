file(REMOVE_RECURSE
  "CMakeFiles/bronvelt.dir/app/main.cpp.o"
  "CMakeFiles/bronvelt.dir/app/main.cpp.o.d"
  "bronvelt"
  "bronvelt.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bronvelt.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
