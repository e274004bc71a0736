# What a cold build (CI on a fresh clone) spends its time on is parsing the same Qt, standard-library
# and test-framework headers in every file: a test program's files are compiled a batch at a time, and
# the common headers are parsed once for all the layers' libraries and once for all the tests, in two
# shared precompiled headers (one per library and program made the same
# headers forty times: about a tenth of a cold build).

# The headers nearly every file of the layers includes (with and without views), and those of the tests.
set(LUMRA_PCH_CORE <algorithm> <functional> <memory> <optional> <vector> <QByteArray> <QDateTime> <QHash>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject> <QPointer> <QString> <QStringList> <QUrl>
  <QVariant>)
set(LUMRA_PCH_VIEWS <QColor> <QQmlEngine> <QQuickItem> <QtQml/qqmlregistration.h>)
set(LUMRA_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <QSignalSpy> <QTest>)
# The JSON reader's one header of a hundred thousand lines, which the model's readers bring into most files
# above it: precompiled, the libraries above the model take a quarter less processor time.
set(LUMRA_PCH_JSON <simdjson.h>)

# Off by default: gcc's precompiled header weighs 190-280 MB with debug information, and loading it in
# every file costs about what it saves. Clang's weighs a fifth of that and saves a tenth of a cold build:
# the ci and sanitize presets turn it on.
option(LUMRA_PRECOMPILE_HEADERS "Precompile the common Qt, standard and test headers per target" OFF)
# Files per compiled batch: enough to share the headers' cost, few enough for two cores to share.
set(LUMRA_UNITY_BATCH_SIZE 8 CACHE STRING "Files compiled together in one batch; 0 compiles each alone")

# Clang stamps the header's time into the precompiled one and refuses it when a fresh clone writes the
# header anew: without the stamp, a cached precompiled header serves every clone.
if(LUMRA_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
# Files compiled over a precompiled header are cached only with these (the header is the build's own,
# made just before, and its macros are in its hash already).
if(LUMRA_PRECOMPILE_HEADERS AND LUMRA_CCACHE AND CMAKE_CXX_COMPILER_LAUNCHER STREQUAL LUMRA_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${LUMRA_CCACHE})
endif()

# Whether the target reaches simdjson through what it links, at any depth (the model links it publicly).
function(lumra_reaches_simdjson target out)
  set(queue ${target})
  set(seen)
  set(${out} FALSE PARENT_SCOPE)
  while(queue)
    list(POP_FRONT queue current)
    # Named, not looked up: the imported target is seen only in the model's own directory.
    if(current STREQUAL "simdjson::simdjson")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    set(links)
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      # A library linked privately reaches its user's link line as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link AND NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
endfunction()

# lumra_precompile(<target> [VIEWS] [TESTS]): the core headers, and those of views and tests; the JSON
# reader's where the target reaches it.
function(lumra_precompile target)
  if(NOT LUMRA_PRECOMPILE_HEADERS)
    return()
  endif()
  cmake_parse_arguments(ARG "VIEWS;TESTS" "" "" ${ARGN})
  set(headers ${LUMRA_PCH_CORE})
  if(ARG_VIEWS)
    list(APPEND headers ${LUMRA_PCH_VIEWS})
  endif()
  if(ARG_TESTS)
    list(APPEND headers ${LUMRA_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # Once every directory has been read: a target is often linked after this call.
  # (A deferred call reads its variables when it runs: the name goes in as text.)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL lumra_precompile_json [[${target}]])")
endfunction()

function(lumra_precompile_json target)
  lumra_reaches_simdjson(${target} json)
  if(json)
    target_precompile_headers(${target} PRIVATE ${LUMRA_PCH_JSON})
  endif()
endfunction()

# Compiles the target's files in batches. Gcc takes a batched file for a header and warns of its file-local
# fixtures and helpers as if they were a header's.
function(lumra_batch target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMRA_UNITY_BATCH_SIZE})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Each layer's library: the layers' shared precompiled header (src/CMakeLists.txt makes it), and its files
# compiled in batches (their generated QML code included).
function(lumra_precompile_library target)
  if(target STREQUAL LUMRA_FUZZED_LIBRARY)
    lumra_precompile(${target})
  elseif(LUMRA_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM lumra_headers)
  endif()
  if(LUMRA_UNITY_BATCH_SIZE GREATER 0)
    lumra_batch(${target})
  endif()
endfunction()

# lumra_reuse_test_headers(<target>): the test programs' shared precompiled header (tests/support makes it).
function(lumra_reuse_test_headers target)
  if(LUMRA_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM lumra_test_headers)
  endif()
endfunction()

function(lumra_speed_up_test target)
  lumra_reuse_test_headers(${target})
  if(LUMRA_UNITY_BATCH_SIZE GREATER 0)
    lumra_batch(${target})
  endif()
endfunction()
