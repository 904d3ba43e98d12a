
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-check/tests/plot/plot_fixture.cpp" "CMakeFiles/test_plot.dir/tests/plot/plot_fixture.cpp.o" "gcc" "CMakeFiles/test_plot.dir/tests/plot/plot_fixture.cpp.o.d"
  "/work/wt-check/tests/plot/test_newbearing.cpp" "CMakeFiles/test_plot.dir/tests/plot/test_newbearing.cpp.o" "gcc" "CMakeFiles/test_plot.dir/tests/plot/test_newbearing.cpp.o.d"
  "/work/wt-check/tests/plot/test_panel.cpp" "CMakeFiles/test_plot.dir/tests/plot/test_panel.cpp.o" "gcc" "CMakeFiles/test_plot.dir/tests/plot/test_panel.cpp.o.d"
  "/work/wt-check/tests/plot/test_picture.cpp" "CMakeFiles/test_plot.dir/tests/plot/test_picture.cpp.o" "gcc" "CMakeFiles/test_plot.dir/tests/plot/test_picture.cpp.o.d"
  "/work/wt-check/tests/plot/test_redraw.cpp" "CMakeFiles/test_plot.dir/tests/plot/test_redraw.cpp.o" "gcc" "CMakeFiles/test_plot.dir/tests/plot/test_redraw.cpp.o.d"
  "/work/wt-check/tests/support/test_main.cpp" "CMakeFiles/test_plot.dir/tests/support/test_main.cpp.o" "gcc" "CMakeFiles/test_plot.dir/tests/support/test_main.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_system.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_platform.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_geo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
