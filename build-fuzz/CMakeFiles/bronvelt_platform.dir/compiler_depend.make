# Empty compiler generated dependencies file for bronvelt_platform.
# This may be replaced when dependencies are built.
