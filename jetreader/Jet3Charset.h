#pragma once

#include <string>
#include <string_view>

namespace jetdump {

/// Chooses the code page an Access 97 (Jet 3) file's text is read in. Such files keep text one
/// byte per character; the code page the header names is often not the one the text was
/// written in (files from Persian Windows with an English Access name 1252). The text is read
/// as Windows-1256 unless it is plainly not Arabic-script: it has letters outside ASCII, and
/// none of them form a word of Arabic letters.
class Jet3Charset {
public:
    explicit Jet3Charset(unsigned headerCodePage);

    /// True once the choice can no longer change: the header names 1256, or an Arabic word
    /// was seen.
    bool decided() const { return m_headerIs1256 || m_arabicWord; }

    /// Looks at one text value as stored (code-page bytes).
    void see(std::string_view stored);

    /// The iconv name of the chosen code page.
    std::string name() const;

private:
    unsigned m_headerCodePage;
    bool m_headerIs1256;
    bool m_arabicWord = false;
    bool m_otherText = false; // bytes outside ASCII that are not part of an Arabic word
};

} // namespace jetdump
