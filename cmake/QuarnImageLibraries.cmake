# The image libraries of the quarn tool: libspng over zlib (PNG) and
# libjpeg-turbo (JPEG). Native builds use Debian's packages (libspng-dev,
# libjpeg62-turbo-dev, zlib1g-dev). Debian packages neither library for
# MinGW, so a Windows cross build compiles the same Debian source versions
# once into its build folder (scripts/build-windows-image-libraries.sh) and
# links them statically, over Debian's MinGW zlib (libz-mingw-w64-dev).
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(QUARN_WINDOWS_IMAGE_LIBRARIES ${CMAKE_BINARY_DIR}/image-libraries CACHE PATH
      "Prefix of the image libraries compiled for the Windows cross build")
  if(NOT EXISTS ${QUARN_WINDOWS_IMAGE_LIBRARIES}/lib/libspng.a OR
     NOT EXISTS ${QUARN_WINDOWS_IMAGE_LIBRARIES}/lib/libjpeg.a)
    message(STATUS "Compiling libspng and libjpeg-turbo for ${CMAKE_SYSTEM_PROCESSOR} Windows")
    execute_process(
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-windows-image-libraries.sh ${CMAKE_SYSTEM_PROCESSOR}
              ${QUARN_WINDOWS_IMAGE_LIBRARIES}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "Could not compile the image libraries for Windows (see above)")
    endif()
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUARN_WINDOWS_IMAGE_LIBRARIES})
  # Static libraries only: the programs need nothing beside them.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()

find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_path(QUARN_SPNG_INCLUDE_DIR spng.h REQUIRED DOC "Folder of spng.h (Debian package libspng-dev)")
find_library(QUARN_SPNG_LIBRARY NAMES spng REQUIRED DOC "libspng (Debian package libspng-dev)")
# An imported target, so that CMake knows libspng needs zlib after it.
add_library(quarn_spng UNKNOWN IMPORTED)
set_target_properties(quarn_spng PROPERTIES IMPORTED_LOCATION ${QUARN_SPNG_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${QUARN_SPNG_INCLUDE_DIR} INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
if(QUARN_SPNG_LIBRARY MATCHES "\\.a$")
  set_target_properties(quarn_spng PROPERTIES INTERFACE_COMPILE_DEFINITIONS SPNG_STATIC)
endif()

# stb's headers (stb_image_write, stb_image_resize) are plain C that compiles
# for any target: a cross build looks for them on the build machine too.
find_path(QUARN_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include PATH_SUFFIXES stb REQUIRED CMAKE_FIND_ROOT_PATH_BOTH
          DOC "Folder of the stb headers (Debian package libstb-dev)")
