# Empty dependencies file for fuzz_freeform.
# This may be replaced when dependencies are built.
