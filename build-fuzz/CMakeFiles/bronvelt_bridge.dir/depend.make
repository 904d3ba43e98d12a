# Empty dependencies file for bronvelt_bridge.
# This may be replaced when dependencies are built.
