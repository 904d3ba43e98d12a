# Empty dependencies file for bench_redraw.
# This may be replaced when dependencies are built.
