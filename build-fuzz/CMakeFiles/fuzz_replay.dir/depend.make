# Empty dependencies file for fuzz_replay.
# This may be replaced when dependencies are built.
