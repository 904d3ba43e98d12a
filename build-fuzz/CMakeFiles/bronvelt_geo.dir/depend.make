# Empty dependencies file for bronvelt_geo.
# This may be replaced when dependencies are built.
