
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-check/tests/record/test_dataout.cpp" "CMakeFiles/test_record.dir/tests/record/test_dataout.cpp.o" "gcc" "CMakeFiles/test_record.dir/tests/record/test_dataout.cpp.o.d"
  "/work/wt-check/tests/record/test_outfiles.cpp" "CMakeFiles/test_record.dir/tests/record/test_outfiles.cpp.o" "gcc" "CMakeFiles/test_record.dir/tests/record/test_outfiles.cpp.o.d"
  "/work/wt-check/tests/record/test_records_killed.cpp" "CMakeFiles/test_record.dir/tests/record/test_records_killed.cpp.o" "gcc" "CMakeFiles/test_record.dir/tests/record/test_records_killed.cpp.o.d"
  "/work/wt-check/tests/record/test_replay.cpp" "CMakeFiles/test_record.dir/tests/record/test_replay.cpp.o" "gcc" "CMakeFiles/test_record.dir/tests/record/test_replay.cpp.o.d"
  "/work/wt-check/tests/support/test_main.cpp" "CMakeFiles/test_record.dir/tests/support/test_main.cpp.o" "gcc" "CMakeFiles/test_record.dir/tests/support/test_main.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_system.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_platform.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_geo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
