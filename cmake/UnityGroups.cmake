# Unity builds of a target: each source goes into one of DIGSITE_UNITY_GROUPS batches chosen from a hash of
# its path, so adding or removing a file moves no other file to another batch. Sources in one batch share
# one translation unit: names at file scope (anonymous namespaces, static functions) must differ between
# them; the compiler names any clash.
set(DIGSITE_UNITY_GROUPS 12 CACHE STRING "Number of unity batches of the engine")

function(digsite_unity_groups target sources skip_regex)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(src ${sources})
    if(skip_regex AND src MATCHES "${skip_regex}")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(MD5 hash ${rel})
    string(SUBSTRING ${hash} 0 6 head)
    math(EXPR group "0x${head} % ${DIGSITE_UNITY_GROUPS}")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${group})
  endforeach()
endfunction()
