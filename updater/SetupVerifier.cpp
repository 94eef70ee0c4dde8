/*
 * Turns a PEM public key into its raw 32 Ed25519 bytes once, at construction, and rebuilds an
 * OpenSSL key from those bytes for each signature check. A PEM that cannot be parsed, or that
 * holds another kind of key, leaves the bytes empty, and verify then refuses whatever it is given.
 * The OpenSSL objects sit in unique_ptr with their own deleters, so the early returns free them.
 */
#include "updater/SetupVerifier.h"

#include "updater/PublisherKey.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace quorvia::updater {

namespace {

constexpr qsizetype Ed25519KeySize = 32;
constexpr qsizetype Ed25519SignatureSize = 64;

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

QByteArray rawEd25519Key(const QByteArray& pem)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return {};
    Pkey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // The PEM reader accepts other public key types too: an RSA key parses without error and is
    // turned away only here.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        return {};
    QByteArray raw(Ed25519KeySize, '\0');
    // In and out: the room in raw going in, the bytes written coming back, so it is compared with
    // 32 afterwards.
    size_t len = static_cast<size_t>(raw.size());
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &len) != 1 ||
        len != static_cast<size_t>(Ed25519KeySize))
        return {};
    return raw;
}

} // namespace

SetupVerifier::SetupVerifier() : SetupVerifier(publisherPublicKey()) {}

SetupVerifier::SetupVerifier(const QByteArray& publicKeyPem) : m_rawKey(rawEd25519Key(publicKeyPem)) {}

bool SetupVerifier::verify(const QByteArray& data, const QByteArray& signature) const
{
    if (!hasKey() || signature.size() != Ed25519SignatureSize)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(m_rawKey.constData()),
                                         static_cast<size_t>(m_rawKey.size())));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx)
        return false;
    // The digest stays null because Ed25519 does its own hashing; naming one makes the init fail.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a valid signature. A mismatch gives 0 and other errors may give a negative
    // value, which would count as true without the comparison.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

} // namespace quorvia::updater
