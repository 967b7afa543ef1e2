# Generates a two-block camp of a few days into a fresh file; fails unless the generator exits 0
# and reports reservations.
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(REMOVE_RECURSE "${folder}")
execute_process(
  COMMAND "${GENERATOR}" "${OUTPUT}" --seed 7 --blocks 2 --rooms 3 --beds 2 --guests 20 --days 10
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
message("${output}${error}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generate_demo_camp exited with ${result}")
endif()
if(NOT output MATCHES "beds +12\n" OR output MATCHES "reservations +0 ")
  message(FATAL_ERROR "unexpected counts")
endif()
file(REMOVE_RECURSE "${folder}")
