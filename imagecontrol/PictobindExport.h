#pragma once

#if defined(PICTOBIND_BUILD)
#define PICTOBIND_EXPORT __attribute__((visibility("default")))
#else
#define PICTOBIND_EXPORT
#endif

// Keeps a private member of an exported class out of the library's exported symbols.
#define PICTOBIND_NO_EXPORT __attribute__((visibility("hidden")))
