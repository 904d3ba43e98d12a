file(REMOVE_RECURSE
  "libbronvelt_system.a"
)
