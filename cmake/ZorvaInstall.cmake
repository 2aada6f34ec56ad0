# Install rules of the toolkit: headers, libraries, the CMake package
# (find_package(Zorva) -> Zorva::zorva), a pkg-config file and the generated
# version header. Included once from the top CMakeLists.txt after every library
# target exists.
#
# Installed tree below the prefix:
#   include/zorva/<folder>/*.h, *.inc     consumers write #include "core/ErrorLog.h"
#   include/zorva/zorva_version.h         #include "zorva_version.h"
#   lib/lib<target>.a                     one archive per library target
#   lib/cmake/Zorva/ZorvaConfig.cmake, ZorvaConfigVersion.cmake, ZorvaTargets*.cmake
#   lib/pkgconfig/zorva.pc
#
# The libraries installed are ZORVA_LAYER_TARGETS (the real library targets,
# bottom-up) plus the umbrella target zorva when it is an INTERFACE library over
# them; without ZORVA_LAYER_TARGETS the single target zorva is the library.
# Each is exported as Zorva::<target>.
#
# The link interface of the targets is rewritten so that the build tree keeps
# exactly what it had, while the exported one names the third-party libraries
# as link-only dependencies (no installed header includes them) by names the
# package configuration finds again: imported targets keep their names (the
# pkg-config target of OpenJPEG becomes PkgConfig::ZORVA_OPENJPEG), libraries
# given by file become Zorva::<name>.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZORVA_INSTALL_INCLUDE_SUBDIR "${CMAKE_INSTALL_INCLUDEDIR}/zorva")
set(ZORVA_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Zorva")

# ---- Which targets -------------------------------------------------------------
if(DEFINED ZORVA_LAYER_TARGETS)
  set(ZORVA_INSTALL_TARGETS ${ZORVA_LAYER_TARGETS})
  if(TARGET zorva AND NOT zorva IN_LIST ZORVA_INSTALL_TARGETS)
    list(APPEND ZORVA_INSTALL_TARGETS zorva)
  endif()
else()
  set(ZORVA_INSTALL_TARGETS zorva)
endif()
# The archives, bottom-up (the INTERFACE umbrella has none).
set(ZORVA_INSTALL_ARCHIVES "")
foreach(tgt IN LISTS ZORVA_INSTALL_TARGETS)
  if(NOT TARGET ${tgt})
    message(FATAL_ERROR "ZorvaInstall: no target ${tgt}")
  endif()
  get_target_property(type ${tgt} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND ZORVA_INSTALL_ARCHIVES ${tgt})
  endif()
endforeach()

# ---- Version header ------------------------------------------------------------
set(ZORVA_GENERATED_INCLUDE_DIR "${Zorva_BINARY_DIR}/generated/include")
configure_file("${CMAKE_CURRENT_LIST_DIR}/zorva_version.h.in"
               "${ZORVA_GENERATED_INCLUDE_DIR}/zorva_version.h" @ONLY)

# ---- Interfaces of the targets -------------------------------------------------
# Third-party link items of every target (build-tree form, without LINK_ONLY),
# collected for the package configuration and the pkg-config file.
set(ZORVA_THIRD_PARTY_LINK_ITEMS "")
set(ZORVA_CONFIG_PLAIN_LIBS "")
set(ZORVA_CONFIG_PLAIN_HINTS "")

# out_var <- the exported form of one third-party link item (LINK_ONLY removed).
function(zorva_install_link_item item out_var)
  set(result "${item}")
  if(item STREQUAL "PkgConfig::OPENJPEG")
    set(result "PkgConfig::ZORVA_OPENJPEG")
  elseif(item MATCHES "^/" AND NOT TARGET "${item}")
    get_filename_component(name "${item}" NAME_WE)
    string(REGEX REPLACE "^lib" "" name "${name}")
    get_filename_component(dir "${item}" DIRECTORY)
    set(result "Zorva::${name}")
    set(libs ${ZORVA_CONFIG_PLAIN_LIBS})
    set(hints ${ZORVA_CONFIG_PLAIN_HINTS})
    list(APPEND libs ${name})
    list(APPEND hints ${dir})
    list(REMOVE_DUPLICATES libs)
    list(REMOVE_DUPLICATES hints)
    set(ZORVA_CONFIG_PLAIN_LIBS ${libs} PARENT_SCOPE)
    set(ZORVA_CONFIG_PLAIN_HINTS ${hints} PARENT_SCOPE)
  endif()
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

foreach(tgt IN LISTS ZORVA_INSTALL_TARGETS)
  get_target_property(type ${tgt} TYPE)

  # Include folders of the source and build trees hold only in the build tree.
  get_target_property(dirs ${tgt} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set(new_dirs "")
    foreach(d IN LISTS dirs)
      string(FIND "${d}/" "${Zorva_SOURCE_DIR}/" in_source)
      string(FIND "${d}/" "${Zorva_BINARY_DIR}/" in_binary)
      if(in_source EQUAL 0 OR in_binary EQUAL 0)
        list(APPEND new_dirs "$<BUILD_INTERFACE:${d}>")
      else()
        list(APPEND new_dirs "${d}")
      endif()
    endforeach()
    set_property(TARGET ${tgt} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${new_dirs}")
  endif()
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${tgt} ${scope}
    "$<BUILD_INTERFACE:${ZORVA_GENERATED_INCLUDE_DIR}>"
    "$<INSTALL_INTERFACE:${ZORVA_INSTALL_INCLUDE_SUBDIR}>")
  target_compile_features(${tgt} ${scope} cxx_std_17)

  # Link interface: own targets stay; every other item keeps its build-tree form
  # and is exported link-only under a name the package configuration provides.
  get_target_property(items ${tgt} INTERFACE_LINK_LIBRARIES)
  if(items)
    set(new_items "")
    foreach(item IN LISTS items)
      set(inner "${item}")
      if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(inner "${CMAKE_MATCH_1}")
      endif()
      if(inner IN_LIST ZORVA_INSTALL_TARGETS OR item MATCHES "^\\$<(BUILD|INSTALL)_INTERFACE:")
        list(APPEND new_items "${item}")
        continue()
      endif()
      list(APPEND ZORVA_THIRD_PARTY_LINK_ITEMS "${inner}")
      zorva_install_link_item("${inner}" exported)
      list(APPEND new_items "$<BUILD_INTERFACE:${item}>" "$<INSTALL_INTERFACE:$<LINK_ONLY:${exported}>>")
    endforeach()
    set_property(TARGET ${tgt} PROPERTY INTERFACE_LINK_LIBRARIES "${new_items}")
  endif()
endforeach()
list(REMOVE_DUPLICATES ZORVA_THIRD_PARTY_LINK_ITEMS)

# ---- Headers ---------------------------------------------------------------------
if(DEFINED ZORVA_SOURCE_DIRS)
  set(ZORVA_HEADER_DIRS ${ZORVA_SOURCE_DIRS})
else()
  set(ZORVA_HEADER_DIRS core memory attributes dicosfile modules modality listing userapi retriever network)
endif()
foreach(dir IN LISTS ZORVA_HEADER_DIRS)
  if(IS_DIRECTORY "${Zorva_SOURCE_DIR}/${dir}")
    install(DIRECTORY "${Zorva_SOURCE_DIR}/${dir}/"
            DESTINATION "${ZORVA_INSTALL_INCLUDE_SUBDIR}/${dir}"
            COMPONENT Development
            FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp" PATTERN "*.inc")
  endif()
endforeach()
install(FILES "${ZORVA_GENERATED_INCLUDE_DIR}/zorva_version.h"
        DESTINATION "${ZORVA_INSTALL_INCLUDE_SUBDIR}" COMPONENT Development)

# ---- Libraries and the CMake package ----------------------------------------------
install(TARGETS ${ZORVA_INSTALL_TARGETS} EXPORT ZorvaTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)
install(EXPORT ZorvaTargets NAMESPACE Zorva:: FILE ZorvaTargets.cmake
        DESTINATION "${ZORVA_INSTALL_CMAKEDIR}" COMPONENT Development)

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/ZorvaConfig.cmake.in"
  "${Zorva_BINARY_DIR}/generated/ZorvaConfig.cmake"
  INSTALL_DESTINATION "${ZORVA_INSTALL_CMAKEDIR}")
# 0.x: a minor version may break the interface.
write_basic_package_version_file("${Zorva_BINARY_DIR}/generated/ZorvaConfigVersion.cmake"
  VERSION ${Zorva_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES "${Zorva_BINARY_DIR}/generated/ZorvaConfig.cmake"
              "${Zorva_BINARY_DIR}/generated/ZorvaConfigVersion.cmake"
        DESTINATION "${ZORVA_INSTALL_CMAKEDIR}" COMPONENT Development)

# ---- pkg-config ------------------------------------------------------------------
# Relocatable: the prefix is found from the folder of the .pc file.
set(ZORVA_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${ZORVA_PC_DIR}")
  message(FATAL_ERROR "ZorvaInstall: CMAKE_INSTALL_LIBDIR must be relative to the prefix")
endif()
file(RELATIVE_PATH ZORVA_PC_PREFIX_FROM_PCDIR "/prefix/${ZORVA_PC_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" ZORVA_PC_PREFIX_FROM_PCDIR "${ZORVA_PC_PREFIX_FROM_PCDIR}")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(ZORVA_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(ZORVA_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()

# Top-down, as a static link needs them.
set(ZORVA_PC_LIBS "")
foreach(tgt IN LISTS ZORVA_INSTALL_ARCHIVES)
  get_target_property(name ${tgt} OUTPUT_NAME)
  if(NOT name)
    set(name ${tgt})
  endif()
  string(PREPEND ZORVA_PC_LIBS "-l${name} ")
endforeach()
# The objects that install a layer's services into the layers below when the program
# starts (the file layer's dictionary, the network layer's user-level send) are kept
# by undefined-symbol requests in the link options of their targets (see the top
# CMakeLists), which the CMake package exports; a pkg-config consumer gets the same
# requests, ahead of the archives.
set(ZORVA_PC_LINK_OPTIONS "")
foreach(tgt IN LISTS ZORVA_INSTALL_TARGETS)
  get_target_property(options ${tgt} INTERFACE_LINK_OPTIONS)
  if(NOT options)
    continue()
  endif()
  foreach(option IN LISTS options)
    if(option MATCHES "^LINKER:([^$<>]+)$")
      list(APPEND ZORVA_PC_LINK_OPTIONS "-Wl,${CMAKE_MATCH_1}")
    elseif(option MATCHES "^-[^$<>]*$")
      list(APPEND ZORVA_PC_LINK_OPTIONS "${option}")
    else()
      message(WARNING "ZorvaInstall: no pkg-config form for the link option ${option} of ${tgt}; zorva.pc leaves it out")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES ZORVA_PC_LINK_OPTIONS)
list(JOIN ZORVA_PC_LINK_OPTIONS " " ZORVA_PC_LINK_OPTIONS)
string(STRIP "${ZORVA_PC_LINK_OPTIONS} ${ZORVA_PC_LIBS}" ZORVA_PC_LIBS)

set(ZORVA_PC_REQUIRES_PRIVATE "")
set(ZORVA_PC_LIBS_PRIVATE "")
foreach(item IN LISTS ZORVA_THIRD_PARTY_LINK_ITEMS)
  if(item STREQUAL "ZLIB::ZLIB")
    list(APPEND ZORVA_PC_REQUIRES_PRIVATE zlib)
  elseif(item STREQUAL "PkgConfig::OPENJPEG")
    list(APPEND ZORVA_PC_REQUIRES_PRIVATE libopenjp2)
  elseif(item STREQUAL "OpenSSL::SSL")
    list(APPEND ZORVA_PC_REQUIRES_PRIVATE libssl)
  elseif(item STREQUAL "OpenSSL::Crypto")
    list(APPEND ZORVA_PC_REQUIRES_PRIVATE libcrypto)
  elseif(item STREQUAL "Threads::Threads")
    list(APPEND ZORVA_PC_LIBS_PRIVATE -pthread)
  elseif(item MATCHES "^/" AND NOT TARGET "${item}")
    get_filename_component(name "${item}" NAME_WE)
    string(REGEX REPLACE "^lib" "" name "${name}")
    get_filename_component(dir "${item}" DIRECTORY)
    list(APPEND ZORVA_PC_LIBS_PRIVATE "-L${dir}" "-l${name}")
  elseif(item MATCHES "^-")
    list(APPEND ZORVA_PC_LIBS_PRIVATE "${item}")
  elseif(TARGET "${item}" OR item MATCHES "[:$<>]")
    message(WARNING "ZorvaInstall: no pkg-config form for the link item ${item}; zorva.pc leaves it out")
  else()
    list(APPEND ZORVA_PC_LIBS_PRIVATE "-l${item}")
  endif()
endforeach()
list(REMOVE_DUPLICATES ZORVA_PC_LIBS_PRIVATE)
list(REMOVE_DUPLICATES ZORVA_PC_REQUIRES_PRIVATE)
list(JOIN ZORVA_PC_REQUIRES_PRIVATE " " ZORVA_PC_REQUIRES_PRIVATE)
list(JOIN ZORVA_PC_LIBS_PRIVATE " " ZORVA_PC_LIBS_PRIVATE)

configure_file("${CMAKE_CURRENT_LIST_DIR}/zorva.pc.in" "${Zorva_BINARY_DIR}/generated/zorva.pc" @ONLY)
install(FILES "${Zorva_BINARY_DIR}/generated/zorva.pc"
        DESTINATION "${ZORVA_PC_DIR}" COMPONENT Development)
