# Empty dependencies file for bench_drawing.
# This may be replaced when dependencies are built.
