file(REMOVE_RECURSE
  "CMakeFiles/bronvelt_bridge.dir/bridge/tll.cpp.o"
  "CMakeFiles/bronvelt_bridge.dir/bridge/tll.cpp.o.d"
  "CMakeFiles/bronvelt_bridge.dir/bridge/zone.cpp.o"
  "CMakeFiles/bronvelt_bridge.dir/bridge/zone.cpp.o.d"
  "libbronvelt_bridge.a"
  "libbronvelt_bridge.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bronvelt_bridge.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
