/*
 * Hashes a password into a self-describing Argon2id string with libsodium, and checks a password
 * against such a string. Both functions first make sure libsodium is initialised. They then hold
 * the password's UTF-8 bytes in a SecretBytes, which wipes them on destruction, so that copy of
 * the plaintext is zeroed before either function returns.
 */
#include "platform/password_hash.h"

#include <QByteArray>

#include <sodium.h>

#include <stdexcept>

namespace platform {

namespace {

void initialiseSodium()
{
    // sodium_init returns 0 on first success and 1 when already initialised, so calling it before
    // every hash and verify is cheap; only a negative result is fatal.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// The password's bytes, wiped when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    // Zeroes the UTF-8 copy before the QByteArray releases its memory.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QString hashPassword(const QString& password)
{
    initialiseSodium();
    const SecretBytes secret(password);
    // crypto_pwhash_STRBYTES counts the terminating NUL, which is why verifyPassword rejects
    // stored text of that length or longer.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // libsodium writes printable ASCII into the buffer, so the Latin-1 conversion keeps it
    // unchanged.
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString& storedHash, const QString& password)
{
    initialiseSodium();
    const QByteArray hash = storedHash.toLatin1();
    // An empty value, or one too long to fit a NUL-terminated hash string, is rejected before the
    // password's bytes are even made.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

} // namespace platform
