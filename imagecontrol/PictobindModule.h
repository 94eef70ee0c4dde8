#pragma once

// Internal to libPictobind.so (hidden): the count of what keeps the library in use.

namespace pictobind::detail {

/// Pictobind instances, outstanding factory references and server locks.
void moduleAddRef();
void moduleRelease();
int moduleUseCount();

} // namespace pictobind::detail
