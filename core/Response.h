#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvia {

/// One item's response: a value from 1 to 6, or unanswered. The one rule for every reader and
/// writer of responses (the answer sheet, the test window, imports, exchange files, checks).
class Response {
public:
    /// Unanswered.
    constexpr Response() = default;

    /// A value from 1 to 6; none for any other number.
    static constexpr std::optional<Response> fromValue(int value)
    {
        if (value < Min || value > Max)
            return std::nullopt;
        Response r;
        r.m_value = value;
        return r;
    }
    /// A response as stored, imported or read from a file: empty (or only blanks) is unanswered,
    /// one ASCII digit 1 to 6 (blanks around it allowed) is that value; anything else is none.
    static std::optional<Response> fromText(QStringView text);
    /// A response as typed in a box: as fromText, and a Persian or Arabic-Indic digit counts as
    /// its value.
    static std::optional<Response> fromTyped(QStringView text);

    constexpr bool isAnswered() const { return m_value != 0; }
    /// 1 … 6; 0 when unanswered.
    constexpr int value() const { return m_value; }
    /// As stored: "1" … "6", empty when unanswered.
    QString text() const { return m_value ? QString(QChar(u'0' + m_value)) : QString(); }

    constexpr bool operator==(const Response&) const = default;

    static constexpr int Min = 1;
    static constexpr int Max = 6;

private:
    int m_value = 0;
};

} // namespace quorvia
