# Empty dependencies file for window_demo.
# This may be replaced when dependencies are built.
