// libtovrin_bridge.so is tovrin_kernel linked whole; its exported C entries are
// the functions declared with TOVRIN_EXPORT in bridge/. This file only gives the
// shared library a translation unit of its own.
