# Link check of the layers: every object of a layer, linked into a shared object
# against the layers below it only, with no undefined symbol allowed. A call into
# a layer above then fails the build even when no program happens to pull the
# object that makes it. Built with the normal build (not the sanitizer, thread or
# fuzz builds, whose runtimes leave symbols to the executable).
if(ZORVA_SANITIZE OR ZORVA_TSAN OR ZORVA_FUZZ)
  return()
endif()

# Layers a layer may still reach upwards for now (ZORVA_LINKCHECK_EXTRA_<layer>); each
# entry goes with one of the temporary exceptions of scripts/check-layers.py. None today.

set(zorva_linkcheck_source ${CMAKE_BINARY_DIR}/zorva_linkcheck.cpp)
file(WRITE ${zorva_linkcheck_source} "// Empty: the link check links whole layer archives.\n")
set(zorva_linkcheck_below "")
foreach(layer ${ZORVA_LAYER_TARGETS})
  set(check ${layer}_linkcheck)
  add_library(${check} SHARED ${zorva_linkcheck_source})
  set(extra "")
  foreach(e ${ZORVA_LINKCHECK_EXTRA_${layer}})
    list(APPEND extra $<TARGET_FILE:${e}>)
    add_dependencies(${check} ${e})
  endforeach()
  target_link_libraries(${check} PRIVATE
    -Wl,--no-undefined -Wl,--whole-archive $<TARGET_FILE:${layer}> -Wl,--no-whole-archive
    ${extra} ${zorva_linkcheck_below}
    Threads::Threads ZLIB::ZLIB PkgConfig::OPENJPEG ${GDCM_JPEG8_LIB} ${GDCM_JPEG12_LIB} ${GDCM_JPEG16_LIB}
    OpenSSL::SSL OpenSSL::Crypto)
  add_dependencies(${check} ${layer})
  foreach(b ${zorva_linkcheck_below_targets})
    add_dependencies(${check} ${b})
  endforeach()
  # The archive of this layer goes first among the lower ones of the next layer.
  list(PREPEND zorva_linkcheck_below $<TARGET_FILE:${layer}>)
  list(APPEND zorva_linkcheck_below_targets ${layer})
endforeach()
