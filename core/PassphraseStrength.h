#pragma once

#include <QString>

namespace quorvia {

/// A rough strength of a backup passphrase, for the person choosing it: an estimate of the
/// guesses it takes from the kinds of characters used and its length, where a character that
/// repeats or continues a run (aaa, abc, 123) counts for little.
class PassphraseStrength {
public:
    enum class Level {
        TooShort, ///< shorter than MinimumLength characters: not accepted for a backup
        Weak,
        Fair,
        Strong,
    };

    static constexpr int MinimumLength = 8;

    static Level of(const QString& passphrase);
    /// The estimate behind the level, in bits.
    static double bits(const QString& passphrase);
};

} // namespace quorvia
