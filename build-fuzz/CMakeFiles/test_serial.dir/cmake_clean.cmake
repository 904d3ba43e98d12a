file(REMOVE_RECURSE
  "CMakeFiles/test_serial.dir/tests/serial/test_bearingreader.cpp.o"
  "CMakeFiles/test_serial.dir/tests/serial/test_bearingreader.cpp.o.d"
  "CMakeFiles/test_serial.dir/tests/serial/test_devsim.cpp.o"
  "CMakeFiles/test_serial.dir/tests/serial/test_devsim.cpp.o.d"
  "CMakeFiles/test_serial.dir/tests/serial/test_gpslayout.cpp.o"
  "CMakeFiles/test_serial.dir/tests/serial/test_gpslayout.cpp.o.d"
  "CMakeFiles/test_serial.dir/tests/serial/test_gpsreader.cpp.o"
  "CMakeFiles/test_serial.dir/tests/serial/test_gpsreader.cpp.o.d"
  "CMakeFiles/test_serial.dir/tests/serial/test_ports.cpp.o"
  "CMakeFiles/test_serial.dir/tests/serial/test_ports.cpp.o.d"
  "CMakeFiles/test_serial.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_serial.dir/tests/support/test_main.cpp.o.d"
  "test_serial"
  "test_serial.pdb"
  "test_serial[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_serial.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
