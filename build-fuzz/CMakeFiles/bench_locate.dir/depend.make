# Empty dependencies file for bench_locate.
# This may be replaced when dependencies are built.
