file(REMOVE_RECURSE
  "CMakeFiles/bronvelt_locate.dir/locate/whalefix.cpp.o"
  "CMakeFiles/bronvelt_locate.dir/locate/whalefix.cpp.o.d"
  "libbronvelt_locate.a"
  "libbronvelt_locate.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bronvelt_locate.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
