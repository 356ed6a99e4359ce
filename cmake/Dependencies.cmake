# Every third-party dependency, found once. Their headers are SYSTEM includes so
# their own warnings never fail our build.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenCV 4 REQUIRED COMPONENTS core imgproc imgcodecs videoio dnn)
find_package(nlohmann_json 3 REQUIRED)
# One argument parser for every woofsy-cli command.
find_package(CLI11 2 REQUIRED)
# CRCs of the marks identify writes into its heat-map PNGs.
find_package(ZLIB REQUIRED)
# XMP sidecars for photo managers; expat (which Exiv2's XMP toolkit parses
# with) tells a complete sidecar from one the toolkit would half read.
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
# Still photos are decoded and encoded by the format libraries themselves
# (JPEG shrunk by its DCT scaling, PNGs row by row for identify's memory
# budget): OpenCV's imgcodecs would bring GDAL, Poppler and HDF5 into every
# program's start-up.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
# Debian builds cpp-httplib as a shared library; its pkg-config file carries
# the feature macros the header must be compiled with.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Unicode normalisation, so keys that differ only in composed/decomposed
# accents compare equal.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
# The int8 inference engine: oneDNN for the kernels, ONNX's generated protobuf
# classes for reading graphs. oneDNN's own CMake package insists on OpenCL
# headers the CPU engine never needs, so the library is found directly.
find_library(DNNL_LIBRARY dnnl REQUIRED)
find_path(DNNL_INCLUDE_DIR oneapi/dnnl/dnnl.hpp REQUIRED)
find_package(OpenMP REQUIRED)
find_package(Protobuf REQUIRED)
find_package(ONNX REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 Multimedia Network DBus LinguistTools)

# The programs link OpenCV's core and imgproc only. Video decoding and the
# OpenCV DNN engine are modules of their own, loaded when first used
# (src/platform/media/video, src/platform/ml/opencv); imgcodecs and videoio
# serve the tests and benchmarks, which write their pictures and clips with
# them.
add_library(woofsy_opencv INTERFACE)
target_link_libraries(woofsy_opencv INTERFACE opencv_core opencv_imgproc)
target_include_directories(woofsy_opencv SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
add_library(woofsy_opencv_codecs INTERFACE)
target_link_libraries(woofsy_opencv_codecs INTERFACE woofsy_opencv opencv_imgcodecs opencv_videoio)

add_library(woofsy_dnnl INTERFACE)
target_link_libraries(woofsy_dnnl INTERFACE ${DNNL_LIBRARY} OpenMP::OpenMP_CXX)
target_include_directories(woofsy_dnnl SYSTEM INTERFACE ${DNNL_INCLUDE_DIR})
add_library(woofsy_onnx INTERFACE)
target_link_libraries(woofsy_onnx INTERFACE onnx_proto)

if(WOOFSY_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(WOOFSY_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
