# The kit's accessors of texts, colours and images, generated at build time from their manifests
# (src/kit/<name>.toml) and the resource files by scripts/generate_accessors.py. A member naming a
# resource the bundle lacks stops the build; a changed manifest or resource regenerates them.

find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter) # tomllib

set(LUMRA_ACCESSOR_GENERATOR ${PROJECT_SOURCE_DIR}/scripts/generate_accessors.py)

# lumra_accessors(<target> <name> <class> <kind> <resource files>... [IMAGES_DIR <dir>])
# Writes kit/generated/<name>.h (struct kit::generated::<class>) and .inc (its definitions, included
# by src/kit/<name>.cpp) into the build tree.
function(lumra_accessors target name class kind)
  cmake_parse_arguments(ARG "" "IMAGES_DIR" "" ${ARGN})
  set(root ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${root}/kit/generated/${name}.h)
  set(definitions ${root}/kit/generated/${name}.inc)
  set(manifest ${PROJECT_SOURCE_DIR}/src/kit/${name}.toml)
  set(images_dir)
  if(ARG_IMAGES_DIR)
    set(images_dir --images-dir ${ARG_IMAGES_DIR})
  endif()
  # The resources are passed on the command line: adding or removing a drawing changes the command.
  add_custom_command(
    OUTPUT ${header} ${definitions}
    COMMAND Python3::Interpreter ${LUMRA_ACCESSOR_GENERATOR} --kind ${kind} --manifest ${manifest}
      --class ${class} --header ${header} --definitions ${definitions} ${images_dir} ${ARG_UNPARSED_ARGUMENTS}
    DEPENDS ${LUMRA_ACCESSOR_GENERATOR} ${manifest} ${ARG_UNPARSED_ARGUMENTS}
    COMMENT "Generating the ${class} accessors"
    VERBATIM)
  target_sources(${target} PRIVATE ${header} ${definitions})
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# The four families of the kit, given the bundle's drawings.
function(lumra_kit_accessors target)
  set(resources ${PROJECT_SOURCE_DIR}/resources)
  lumra_accessors(${target} localized_string LocalizedString texts ${resources}/strings/Localizable.json)
  lumra_accessors(${target} lumra_ui_color LumraUIColor colors ${resources}/colors/Colors.json)
  lumra_accessors(${target} lumra_image LumraImage images ${ARGN} IMAGES_DIR ${resources}/images)
  lumra_accessors(${target} lumra_ui_image LumraUIImage drawings ${ARGN} IMAGES_DIR ${resources}/images)
endfunction()
