file(REMOVE_RECURSE
  "libbronvelt_geo.a"
)
