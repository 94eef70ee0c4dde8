#pragma once

#include <QByteArray>

namespace quorvia::updater {

/// Checks an Ed25519 detached signature (of a release file) against a trusted public key: the
/// publisher's key built into the updater unless another PEM key is given.
class SetupVerifier {
public:
    SetupVerifier();
    explicit SetupVerifier(const QByteArray& publicKeyPem);

    /// False when the key could not be read; such a verifier accepts nothing.
    bool hasKey() const { return !m_rawKey.isEmpty(); }

    bool verify(const QByteArray& data, const QByteArray& signature) const;

private:
    QByteArray m_rawKey; // the 32 public key bytes
};

} // namespace quorvia::updater
