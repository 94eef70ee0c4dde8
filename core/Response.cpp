/*
 * Parses text into a Response: blank text gives an unanswered one, anything unacceptable gives
 * nullopt.
 */
#include "core/Response.h"

namespace quorvia {

std::optional<Response> Response::fromText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return Response();
    if (t.size() != 1 || t.front() < u'0' || t.front() > u'9')
        return std::nullopt;
    return fromValue(t.front().unicode() - u'0');
}

std::optional<Response> Response::fromTyped(QStringView text)
{
    const QStringView t = text.trimmed();
    // digitValue() reads a decimal digit of any script, so ۳ gives 3, while fromValue() refuses ۷.
    if (t.size() == 1 && t.front().isDigit())
        return fromValue(t.front().digitValue());
    return fromText(t);
}

} // namespace quorvia
