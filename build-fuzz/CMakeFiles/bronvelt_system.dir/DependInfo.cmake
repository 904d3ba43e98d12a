
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-check/app/config.cpp" "CMakeFiles/bronvelt_system.dir/app/config.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/app/config.cpp.o.d"
  "/work/wt-check/app/mainprog.cpp" "CMakeFiles/bronvelt_system.dir/app/mainprog.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/app/mainprog.cpp.o.d"
  "/work/wt-check/app/steps.cpp" "CMakeFiles/bronvelt_system.dir/app/steps.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/app/steps.cpp.o.d"
  "/work/wt-check/core/devicelog.cpp" "CMakeFiles/bronvelt_system.dir/core/devicelog.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/devicelog.cpp.o.d"
  "/work/wt-check/core/freeform.cpp" "CMakeFiles/bronvelt_system.dir/core/freeform.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/freeform.cpp.o.d"
  "/work/wt-check/core/numfmt.cpp" "CMakeFiles/bronvelt_system.dir/core/numfmt.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/numfmt.cpp.o.d"
  "/work/wt-check/core/packedclock.cpp" "CMakeFiles/bronvelt_system.dir/core/packedclock.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/packedclock.cpp.o.d"
  "/work/wt-check/core/settings.cpp" "CMakeFiles/bronvelt_system.dir/core/settings.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/settings.cpp.o.d"
  "/work/wt-check/core/state.cpp" "CMakeFiles/bronvelt_system.dir/core/state.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/state.cpp.o.d"
  "/work/wt-check/core/tables.cpp" "CMakeFiles/bronvelt_system.dir/core/tables.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/core/tables.cpp.o.d"
  "/work/wt-check/plot/newbearing.cpp" "CMakeFiles/bronvelt_system.dir/plot/newbearing.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/plot/newbearing.cpp.o.d"
  "/work/wt-check/plot/panel.cpp" "CMakeFiles/bronvelt_system.dir/plot/panel.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/plot/panel.cpp.o.d"
  "/work/wt-check/plot/redraw.cpp" "CMakeFiles/bronvelt_system.dir/plot/redraw.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/plot/redraw.cpp.o.d"
  "/work/wt-check/record/dataout.cpp" "CMakeFiles/bronvelt_system.dir/record/dataout.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/record/dataout.cpp.o.d"
  "/work/wt-check/record/outfiles.cpp" "CMakeFiles/bronvelt_system.dir/record/outfiles.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/record/outfiles.cpp.o.d"
  "/work/wt-check/record/recordtime.cpp" "CMakeFiles/bronvelt_system.dir/record/recordtime.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/record/recordtime.cpp.o.d"
  "/work/wt-check/record/replay.cpp" "CMakeFiles/bronvelt_system.dir/record/replay.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/record/replay.cpp.o.d"
  "/work/wt-check/serial/bearingreader.cpp" "CMakeFiles/bronvelt_system.dir/serial/bearingreader.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/serial/bearingreader.cpp.o.d"
  "/work/wt-check/serial/comport.cpp" "CMakeFiles/bronvelt_system.dir/serial/comport.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/serial/comport.cpp.o.d"
  "/work/wt-check/serial/gpslayout.cpp" "CMakeFiles/bronvelt_system.dir/serial/gpslayout.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/serial/gpslayout.cpp.o.d"
  "/work/wt-check/serial/gpsreader.cpp" "CMakeFiles/bronvelt_system.dir/serial/gpsreader.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/serial/gpsreader.cpp.o.d"
  "/work/wt-check/ui/mouse.cpp" "CMakeFiles/bronvelt_system.dir/ui/mouse.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/ui/mouse.cpp.o.d"
  "/work/wt-check/ui/prompts.cpp" "CMakeFiles/bronvelt_system.dir/ui/prompts.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/ui/prompts.cpp.o.d"
  "/work/wt-check/ui/readout.cpp" "CMakeFiles/bronvelt_system.dir/ui/readout.cpp.o" "gcc" "CMakeFiles/bronvelt_system.dir/ui/readout.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_platform.dir/DependInfo.cmake"
  "/work/wt-check/build-fuzz/CMakeFiles/bronvelt_geo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
