# Empty compiler generated dependencies file for devsim.
# This may be replaced when dependencies are built.
