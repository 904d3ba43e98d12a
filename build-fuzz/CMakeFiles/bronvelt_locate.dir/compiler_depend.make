# Empty compiler generated dependencies file for bronvelt_locate.
# This may be replaced when dependencies are built.
