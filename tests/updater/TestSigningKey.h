/*
 * Generates an Ed25519 key through OpenSSL, signs test messages with it and exports its public
 * half. The object owns the key until it is destroyed, and valid() tells whether the key was made
 * at all.
 */
#pragma once

#include <QByteArray>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace quorvia::test {

/// A throwaway Ed25519 key pair made for one test run: signs bytes and hands out its public
/// half as PEM, the form the updater's verifier takes.
class TestSigningKey {
public:
    TestSigningKey() { m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"); }
    ~TestSigningKey() { EVP_PKEY_free(m_key); }
    // A copy would hold the same raw pointer, and both destructors would free it.
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    bool valid() const { return m_key != nullptr; }

    QByteArray publicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // Copies the bytes, because data points into the buffer that BIO_free() releases.
        QByteArray pem(data, static_cast<qsizetype>(size));
        BIO_free(bio);
        return pem;
    }

    QByteArray sign(const QByteArray& message) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        QByteArray signature(64, '\0');
        size_t length = static_cast<size_t>(signature.size());
        // Ed25519 takes no separate digest, hence the null one, and signs the message in a single
        // call.
        const bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key) == 1 &&
                        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<size_t>(message.size())) == 1;
        EVP_MD_CTX_free(ctx);
        return ok ? signature.left(static_cast<qsizetype>(length)) : QByteArray();
    }

private:
    EVP_PKEY* m_key = nullptr;
};

} // namespace quorvia::test
