# Boost's header-only libraries (Debian's libboost-dev) as the interface target
# curvatel_boost. Natively they are in the system's include path already. Emscripten
# must not see the system's other headers, so its build gets a folder of its own that
# holds only a link to boost/.
add_library(curvatel_boost INTERFACE)
# Boost.Math's errors (a rounding that overflows, a domain error) give a value instead
# of an exception with a formatted message: the symbolic layer checks its operands
# itself, and the message formatting would bring the C++ streams into the browser's
# module.
target_compile_definitions(curvatel_boost INTERFACE
  BOOST_MATH_DOMAIN_ERROR_POLICY=ignore_error BOOST_MATH_POLE_ERROR_POLICY=ignore_error
  BOOST_MATH_OVERFLOW_ERROR_POLICY=ignore_error BOOST_MATH_ROUNDING_ERROR_POLICY=ignore_error
  BOOST_MATH_EVALUATION_ERROR_POLICY=ignore_error)
find_path(CURVATEL_BOOST_ROOT boost/multiprecision/cpp_int.hpp
          PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(EMSCRIPTEN)
  set(CURVATEL_BOOST_LINKS ${PROJECT_BINARY_DIR}/boost-headers)
  file(MAKE_DIRECTORY ${CURVATEL_BOOST_LINKS})
  file(CREATE_LINK ${CURVATEL_BOOST_ROOT}/boost ${CURVATEL_BOOST_LINKS}/boost SYMBOLIC)
  target_include_directories(curvatel_boost SYSTEM INTERFACE ${CURVATEL_BOOST_LINKS})
endif()
