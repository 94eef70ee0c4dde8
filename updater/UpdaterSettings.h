#pragma once

#include <QString>

// The updater's own settings, kept in one place.

namespace quorvia::updater {

/// Where the new setup is published. Plain HTTP: the file's authenticity rests on its signature,
/// published beside it as the same address plus ".sig".
inline QString setupAddress()
{
    return QStringLiteral("http://quorvia.ir/update/setup-Quorvia.exe");
}

inline QString contactEmail()
{
    return QStringLiteral("info@quorvia.ir");
}

inline QString contactWeb()
{
    return QStringLiteral("www.quorvia.ir");
}

/// The publisher's Ed25519 public key; only a setup signed with its private half is ever started.
inline constexpr char PublisherPublicKey[] = "-----BEGIN PUBLIC KEY-----\n"
                                             "MCowBQYDK2VwAyEAYhuy2bCpF5DOvMVEPSr9eC1M0CViGR6Yab0STKVTEDM=\n"
                                             "-----END PUBLIC KEY-----\n";

/// The extension of the detached signature beside the setup.
inline QString signatureSuffix()
{
    return QStringLiteral(".sig");
}

} // namespace quorvia::updater
