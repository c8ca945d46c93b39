# A made-up catalogue written by tools/make_catalogue.py from its seed at
# build time, and a target that makes it: korvel_made_catalogue(TARGET FILE
# SEED COUNT).
find_program(KORVEL_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)

function(korvel_made_catalogue target file seed count)
  add_custom_command(OUTPUT ${file}
    COMMAND ${KORVEL_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/make_catalogue.py --seed ${seed}
      --count ${count} --output ${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_catalogue.py)
  add_custom_target(${target} DEPENDS ${file})
endfunction()
