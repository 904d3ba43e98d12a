# Empty compiler generated dependencies file for fuzz_gps.
# This may be replaced when dependencies are built.
