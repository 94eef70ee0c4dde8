#pragma once

namespace quorvia {

/// The parts of a subject's identity the subject directory lists and searches.
enum class SubjectField { Code, FName, LName, Group };

} // namespace quorvia
