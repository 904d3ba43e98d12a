file(REMOVE_RECURSE
  "CMakeFiles/bronvelt_geo.dir/geo/greatcircle.cpp.o"
  "CMakeFiles/bronvelt_geo.dir/geo/greatcircle.cpp.o.d"
  "libbronvelt_geo.a"
  "libbronvelt_geo.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bronvelt_geo.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
