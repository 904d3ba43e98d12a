CMakeFiles/bronvelt_platform.dir/bronvelt_platform_autogen/mocs_compilation.cpp.o: \
  /usr/lib/llvm-14/lib/clang/14.0.6/share/asan_ignorelist.txt \
  /work/wt-check/build-fuzz/bronvelt_platform_autogen/mocs_compilation.cpp
