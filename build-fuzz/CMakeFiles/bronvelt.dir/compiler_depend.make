# Empty compiler generated dependencies file for bronvelt.
# This may be replaced when dependencies are built.
