file(REMOVE_RECURSE
  "CMakeFiles/test_record.dir/tests/record/test_dataout.cpp.o"
  "CMakeFiles/test_record.dir/tests/record/test_dataout.cpp.o.d"
  "CMakeFiles/test_record.dir/tests/record/test_outfiles.cpp.o"
  "CMakeFiles/test_record.dir/tests/record/test_outfiles.cpp.o.d"
  "CMakeFiles/test_record.dir/tests/record/test_records_killed.cpp.o"
  "CMakeFiles/test_record.dir/tests/record/test_records_killed.cpp.o.d"
  "CMakeFiles/test_record.dir/tests/record/test_replay.cpp.o"
  "CMakeFiles/test_record.dir/tests/record/test_replay.cpp.o.d"
  "CMakeFiles/test_record.dir/tests/support/test_main.cpp.o"
  "CMakeFiles/test_record.dir/tests/support/test_main.cpp.o.d"
  "test_record"
  "test_record.pdb"
  "test_record[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_record.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
