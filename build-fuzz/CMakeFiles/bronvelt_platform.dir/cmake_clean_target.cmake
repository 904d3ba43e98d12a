file(REMOVE_RECURSE
  "libbronvelt_platform.a"
)
