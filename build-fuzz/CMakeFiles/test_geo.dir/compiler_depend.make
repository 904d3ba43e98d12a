# Empty compiler generated dependencies file for test_geo.
# This may be replaced when dependencies are built.
