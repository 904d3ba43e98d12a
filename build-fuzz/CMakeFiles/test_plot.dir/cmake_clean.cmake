file(REMOVE_RECURSE
  "CMakeFiles/test_plot.dir/tests/plot/plot_fixture.cpp.o"
  "CMakeFiles/test_plot.dir/tests/plot/plot_fixture.cpp.o.d"
  "CMakeFiles/test_plot.dir/tests/plot/test_newbearing.cpp.o"
  "CMakeFiles/test_plot.dir/tests/plot/test_newbearing.cpp.o.d"
  "CMakeFiles/test_plot.dir/tests/plot/test_panel.cpp.o"
  "CMakeFiles/test_plot.dir/tests/plot/test_panel.cpp.o.d"
  "CMakeFiles/test_plot.dir/tests/plot/test_picture.cpp.o"
  "CMakeFiles/test_plot.dir/tests/plot/test_picture.cpp.o.d"
  "CMakeFiles/test_plot.dir/tests/plot/test_redraw.cpp.o"
  "CMakeFiles/test_plot.dir/tests/plot/test_redraw.cpp.o.d"
  "CMakeFiles/test_plot.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_plot.dir/tests/support/test_main.cpp.o.d"
  "test_plot"
  "test_plot.pdb"
  "test_plot[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_plot.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
