# Empty dependencies file for bronvelt_system.
# This may be replaced when dependencies are built.
