/*
 * Estimates a passphrase's bits as its weighted length times log2 of the character pool, then
 * turns them into a level once the minimum length is met.
 */
#include "core/PassphraseStrength.h"

#include "core/Digits.h"

#include <QList>

#include <cmath>
#include <cstdlib>

namespace quorvia {

namespace {

constexpr double WeakBelow = 40;
constexpr double FairBelow = 64;

// How many characters a guesser would try for each kind present.
int poolOf(const QList<uint>& chars)
{
    bool lower = false, upper = false, digit = false, symbol = false, arabicScript = false, other = false;
    for (const uint c : chars) {
        if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 0x20 && c < 0x7F)
            symbol = true;
        else if (c >= 0x0600 && c <= 0x06FF)
            arabicScript = true;
        else
            other = true;
    }
    // Each kind present adds its whole size once: "ab1" gives 26 + 10 = 36.
    return (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (symbol ? 33 : 0) +
           (arabicScript ? 32 : 0) + (other ? 64 : 0);
}

} // namespace

double PassphraseStrength::bits(const QString& passphrase)
{
    const QList<uint> chars = toAsciiDigits(passphrase).toUcs4();
    if (chars.isEmpty())
        return 0;
    double length = 1;
    for (qsizetype i = 1; i < chars.size(); ++i) {
        const long step = static_cast<long>(chars[i]) - static_cast<long>(chars[i - 1]);
        // A step of -1, 0 or 1 from the previous character counts a quarter: "abcdefgh" has length
        // 1 + 7 * 0.25 = 2.75, about 12.9 bits with a pool of 26, so it is Weak.
        length += std::labs(step) <= 1 ? 0.25 : 1.0;
    }
    return length * std::log2(poolOf(chars));
}

PassphraseStrength::Level PassphraseStrength::of(const QString& passphrase)
{
    // Counts code points, so a character stored as two UTF-16 units counts once.
    if (passphrase.toUcs4().size() < MinimumLength)
        return Level::TooShort;
    const double estimate = bits(passphrase);
    if (estimate < WeakBelow)
        return Level::Weak;
    if (estimate < FairBelow)
        return Level::Fair;
    return Level::Strong;
}

} // namespace quorvia
