# Empty dependencies file for devsim.
# This may be replaced when dependencies are built.
