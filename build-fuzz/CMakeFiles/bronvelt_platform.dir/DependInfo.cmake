
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-check/build-fuzz/bronvelt_platform_autogen/mocs_compilation.cpp" "CMakeFiles/bronvelt_platform.dir/bronvelt_platform_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/bronvelt_platform_autogen/mocs_compilation.cpp.o.d"
  "/work/wt-check/platform/clock.cpp" "CMakeFiles/bronvelt_platform.dir/platform/clock.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/clock.cpp.o.d"
  "/work/wt-check/platform/serial.cpp" "CMakeFiles/bronvelt_platform.dir/platform/serial.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/serial.cpp.o.d"
  "/work/wt-check/platform/stop.cpp" "CMakeFiles/bronvelt_platform.dir/platform/stop.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/stop.cpp.o.d"
  "/work/wt-check/platform/textio.cpp" "CMakeFiles/bronvelt_platform.dir/platform/textio.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/textio.cpp.o.d"
  "/work/wt-check/platform/udp.cpp" "CMakeFiles/bronvelt_platform.dir/platform/udp.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/udp.cpp.o.d"
  "/work/wt-check/platform/window_canvas.cpp" "CMakeFiles/bronvelt_platform.dir/platform/window_canvas.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/window_canvas.cpp.o.d"
  "/work/wt-check/platform/window_qt.cpp" "CMakeFiles/bronvelt_platform.dir/platform/window_qt.cpp.o" "gcc" "CMakeFiles/bronvelt_platform.dir/platform/window_qt.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
