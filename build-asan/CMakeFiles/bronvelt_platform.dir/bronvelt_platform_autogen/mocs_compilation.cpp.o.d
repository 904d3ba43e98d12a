CMakeFiles/bronvelt_platform.dir/bronvelt_platform_autogen/mocs_compilation.cpp.o: \
 /work/wt-check/build-asan/bronvelt_platform_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
