# Checks the #include lines of the tree against the layers of the program:
# - Qt's headers only in framework/ and platform/: the program folders speak the framework's
#   vocabulary (a test may read back through Qt what the program showed);
# - framework/internal/ only in framework/ and its tests;
# - the test support of framework/ (TestInput.h, TestKeyInput.h) only in tests;
# - framework/ includes nothing above it, platform/ only framework/;
# - framework/db/ (the dataset layer, which any folder may include) stands on framework/ alone,
#   without Qt's headers or framework/internal/, and the rest of framework/ stays below it;
# - a program folder includes only the program folders listed for it below (dependencies
#   point downwards; controls/ and inspector/ stand side by side). Tests may combine folders;
# - pipeline/core/, the frame path below the window, includes no other program folder: not
#   shell/, album/ or the rest of pipeline/, which stand on it.
# Run at configure time (included with LAYERS_SOURCE_DIR set) and as the test LayerIncludes
# (cmake -DLAYERS_SOURCE_DIR=<tree> -P CheckLayers.cmake), which also catches an edit made
# after configuring. A new program folder needs a line here.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
set(program_folders imaging inspector controls shell pipeline album grid dataaccess app)
set(uses_imaging "")
set(uses_inspector imaging)
set(uses_controls imaging)
set(uses_dataaccess imaging inspector grid)
set(uses_grid imaging inspector)
set(uses_shell imaging inspector controls grid dataaccess pipeline album)
set(uses_pipeline ${uses_shell} shell)
set(uses_album ${uses_shell} shell)
set(uses_app ${uses_shell} shell)
set(uses_pipeline/core "")

function(check_folder folder allowed qt_allowed internal_allowed violations_var)
  set(violations ${${violations_var}})
  set(root ${LAYERS_SOURCE_DIR})
  file(GLOB_RECURSE sources ${root}/${folder}/*.cpp ${root}/${folder}/*.h)
  file(GLOB_RECURSE tests ${root}/tests/${folder}/*.cpp ${root}/tests/${folder}/*.h)
  if(folder STREQUAL "framework")
    list(FILTER sources EXCLUDE REGEX "^${root}/framework/db/")
  endif()
  foreach(file ${sources} ${tests})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH name ${LAYERS_SOURCE_DIR} ${file})
    foreach(line ${includes})
      if(line MATCHES "<(Q|qt)[A-Za-z/]" AND NOT qt_allowed AND file IN_LIST sources)
        list(APPEND violations "${name}: a Qt header (${line})")
      elseif(line MATCHES "\"framework/internal/" AND NOT internal_allowed)
        list(APPEND violations "${name}: a framework-internal header (${line})")
      elseif(line MATCHES "\"framework/db/" AND folder STREQUAL "framework" AND file IN_LIST sources)
        list(APPEND violations "${name}: the dataset layer above the framework (${line})")
      elseif(line MATCHES "\"framework/Test(Key)?Input\\.h\"" AND file IN_LIST sources
             AND NOT name MATCHES "^framework/Test")
        list(APPEND violations "${name}: test support (${line})")
      elseif(line MATCHES "\"${folder}/")
        continue()
      elseif(line MATCHES "\"([a-z]+)/" AND NOT CMAKE_MATCH_1 STREQUAL folder
             AND file IN_LIST sources)
        set(target ${CMAKE_MATCH_1})
        if(target STREQUAL "framework" AND NOT folder STREQUAL "framework")
          continue()
        endif()
        if(target STREQUAL "platform" AND NOT folder MATCHES "^(framework|framework/db|platform)$")
          continue()
        endif()
        if(target STREQUAL "tests" OR target IN_LIST allowed)
          continue()
        endif()
        list(APPEND violations "${name}: a header of ${target}/ (${line})")
      endif()
    endforeach()
  endforeach()
  set(${violations_var} ${violations} PARENT_SCOPE)
endfunction()

set(layer_violations "")
check_folder(framework "" TRUE TRUE layer_violations)
check_folder(framework/db "" FALSE FALSE layer_violations)
check_folder(platform "" TRUE FALSE layer_violations)
check_folder(pipeline/core "${uses_pipeline/core}" FALSE FALSE layer_violations)
foreach(folder ${program_folders})
  check_folder(${folder} "${uses_${folder}}" FALSE FALSE layer_violations)
endforeach()
if(layer_violations)
  list(JOIN layer_violations "\n  " report)
  message(FATAL_ERROR "Includes across the layers of the program:\n  ${report}")
endif()
