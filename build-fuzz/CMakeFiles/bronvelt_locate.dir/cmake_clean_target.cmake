file(REMOVE_RECURSE
  "libbronvelt_locate.a"
)
