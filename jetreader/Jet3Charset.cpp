#include "Jet3Charset.h"

#include <array>

namespace jetdump {

namespace {

constexpr unsigned Arabic = 1256;

enum class Kind : unsigned char { Other, Letter, Mark };

// What each byte 0x80 … 0xFF is in Windows-1256: an Arabic letter (Persian and Urdu ones and the
// tatweel included), a mark that sits inside Arabic words (the vowel signs, zero-width
// non-joiner and joiner), or anything else (punctuation, the French letters of the page).
constexpr std::array<Kind, 128> kinds()
{
    std::array<Kind, 128> k{};
    for (const unsigned char b :
         {0x81, 0x8A, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9F, 0xAA, 0xC0, 0xD8, 0xD9, 0xDA,
          0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE3, 0xE4, 0xE5, 0xE6, 0xEC, 0xED, 0xFF})
        k[b - 0x80] = Kind::Letter;
    for (unsigned b = 0xC1; b <= 0xD6; ++b)
        k[b - 0x80] = Kind::Letter;
    for (const unsigned char b : {0x9D, 0x9E, 0xF0, 0xF1, 0xF2, 0xF3, 0xF5, 0xF6, 0xF8, 0xFA})
        k[b - 0x80] = Kind::Mark;
    return k;
}

constexpr std::array<Kind, 128> Kinds = kinds();

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

Jet3Charset::Jet3Charset(unsigned headerCodePage)
    : m_headerCodePage(headerCodePage), m_headerIs1256(headerCodePage == Arabic)
{
}

void Jet3Charset::see(std::string_view stored)
{
    // A run of bytes outside ASCII is an Arabic word when it is all Arabic letters and marks,
    // holds two letters or more and does not touch a Latin letter. Accented Latin letters sit
    // inside Latin words, and a Latin word's capitals (as in "AÇÃO") touch its other letters.
    const auto* bytes = reinterpret_cast<const unsigned char*>(stored.data());
    const size_t size = stored.size();
    for (size_t i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t start = i;
        int letters = 0;
        bool arabic = true;
        for (; i < size && bytes[i] >= 0x80; ++i) {
            const Kind kind = Kinds[bytes[i] - 0x80];
            letters += kind == Kind::Letter ? 1 : 0;
            arabic = arabic && kind != Kind::Other;
        }
        const bool touchesLatin =
            (start > 0 && isAsciiLetter(bytes[start - 1])) || (i < size && isAsciiLetter(bytes[i]));
        if (arabic && letters >= 2 && !touchesLatin)
            m_arabicWord = true;
        else
            m_otherText = true;
    }
}

std::string Jet3Charset::name() const
{
    if (m_headerIs1256 || m_arabicWord || !m_otherText)
        return "CP" + std::to_string(Arabic);
    if (m_headerCodePage >= 1250 && m_headerCodePage <= 1258)
        return "CP" + std::to_string(m_headerCodePage);
    return "CP1252"; // what Access 97 writes on Western Windows
}

} // namespace jetdump
