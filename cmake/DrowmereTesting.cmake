# drowmere_add_gtest(<target> [NETNS] [GUI] [TIMEOUT seconds])
# Registers a GoogleTest binary with CTest. NETNS runs it inside a private
# network namespace with only loopback up, so that nothing it starts (a
# torrent session, an HTTP fetch) can reach another host. GUI runs it on Qt's
# offscreen platform unless QT_QPA_PLATFORM is already set.
set(DROWMERE_NETNS_RUN ${CMAKE_CURRENT_LIST_DIR}/../tools/netns-run)

function(drowmere_add_gtest target)
  cmake_parse_arguments(ARG "NETNS;GUI" "TIMEOUT" "" ${ARGN})
  set(cmd $<TARGET_FILE:${target}>)
  if(ARG_NETNS)
    set(cmd ${DROWMERE_NETNS_RUN} ${cmd})
  endif()
  add_test(NAME ${target} COMMAND ${cmd})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_GUI)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
