file(REMOVE_RECURSE
  "CMakeFiles/bronvelt_platform_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/bronvelt_platform_autogen.dir/ParseCache.txt"
  "bronvelt_platform_autogen"
  "CMakeFiles/bronvelt_platform.dir/bronvelt_platform_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/bronvelt_platform_autogen/mocs_compilation.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/clock.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/clock.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/serial.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/serial.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/stop.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/stop.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/textio.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/textio.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/udp.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/udp.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/window_canvas.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/window_canvas.cpp.o.d"
  "CMakeFiles/bronvelt_platform.dir/platform/window_qt.cpp.o"
  "CMakeFiles/bronvelt_platform.dir/platform/window_qt.cpp.o.d"
  "libbronvelt_platform.a"
  "libbronvelt_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bronvelt_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
