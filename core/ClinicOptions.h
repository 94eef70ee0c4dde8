#pragma once

namespace quorvia {

/// The clinic's own choices about how records are handled, kept beside the records (so that they
/// travel with them) rather than in a workstation's settings.
struct ClinicOptions {
    /// A sheet must be verified by a second entry before it is scored.
    bool verificationRequired = false;

    bool operator==(const ClinicOptions&) const = default;
};

} // namespace quorvia
