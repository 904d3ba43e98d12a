# Empty compiler generated dependencies file for test_ui.
# This may be replaced when dependencies are built.
