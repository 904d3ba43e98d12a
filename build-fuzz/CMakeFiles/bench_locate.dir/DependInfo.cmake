
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-check/bench/bench_locate.cpp" "CMakeFiles/bench_locate.dir/bench/bench_locate.cpp.o" "gcc" "CMakeFiles/bench_locate.dir/bench/bench_locate.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_system.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_locate.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_platform.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_geo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
