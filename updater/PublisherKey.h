#pragma once

#include <QByteArray>

namespace quorvia::updater {

/// The Ed25519 public key (PEM) that a release file must be signed with. It is compiled into the
/// program (updater/PublisherKey.pem, or the file named by the QUORVIA_PUBLISHER_KEY build
/// option) and never read from a file or setting at run time.
QByteArray publisherPublicKey();

} // namespace quorvia::updater
