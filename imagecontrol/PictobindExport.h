#pragma once

#if defined(PICTOBIND_BUILD)
#define PICTOBIND_EXPORT __attribute__((visibility("default")))
#else
#define PICTOBIND_EXPORT
#endif
