
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-check/tests/core/test_clock.cpp" "CMakeFiles/test_core.dir/tests/core/test_clock.cpp.o" "gcc" "CMakeFiles/test_core.dir/tests/core/test_clock.cpp.o.d"
  "/work/wt-check/tests/core/test_freeform.cpp" "CMakeFiles/test_core.dir/tests/core/test_freeform.cpp.o" "gcc" "CMakeFiles/test_core.dir/tests/core/test_freeform.cpp.o.d"
  "/work/wt-check/tests/core/test_numfmt.cpp" "CMakeFiles/test_core.dir/tests/core/test_numfmt.cpp.o" "gcc" "CMakeFiles/test_core.dir/tests/core/test_numfmt.cpp.o.d"
  "/work/wt-check/tests/core/test_settings.cpp" "CMakeFiles/test_core.dir/tests/core/test_settings.cpp.o" "gcc" "CMakeFiles/test_core.dir/tests/core/test_settings.cpp.o.d"
  "/work/wt-check/tests/core/test_state.cpp" "CMakeFiles/test_core.dir/tests/core/test_state.cpp.o" "gcc" "CMakeFiles/test_core.dir/tests/core/test_state.cpp.o.d"
  "/work/wt-check/tests/support/test_main.cpp" "CMakeFiles/test_core.dir/tests/support/test_main.cpp.o" "gcc" "CMakeFiles/test_core.dir/tests/support/test_main.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_system.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_platform.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_geo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
