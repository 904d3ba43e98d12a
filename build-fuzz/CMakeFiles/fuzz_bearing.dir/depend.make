# Empty dependencies file for fuzz_bearing.
# This may be replaced when dependencies are built.
