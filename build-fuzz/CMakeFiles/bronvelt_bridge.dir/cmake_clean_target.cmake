file(REMOVE_RECURSE
  "libbronvelt_bridge.a"
)
