file(REMOVE_RECURSE
  "CMakeFiles/bronvelt_platform_autogen"
  "bronvelt_platform_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/bronvelt_platform_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
