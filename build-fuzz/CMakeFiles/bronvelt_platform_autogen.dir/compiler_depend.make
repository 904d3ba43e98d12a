# Empty custom commands generated dependencies file for bronvelt_platform_autogen.
# This may be replaced when dependencies are built.
