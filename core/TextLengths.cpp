/*
 * Looks up the text limits of TextLength by column name or by contact index, and gives 0 when the
 * table has no match.
 */
#include "core/TextLengths.h"

#include "core/Schema.h"

namespace quorvia::TextLength {

int ofIdentity(QStringView column)
{
    using IDE = Schema::IDE;
    const std::pair<const QString&, int> lengths[] = {
        {IDE::Code, Code},   {IDE::FName, Name},    {IDE::LName, Name},       {IDE::Sen, Age},
        {IDE::Jens, Choice}, {IDE::Taahol, Choice}, {IDE::Tahsil, Education}, {IDE::Date, Date},
        {IDE::Time, Time},   {IDE::Group, Group},
    };
    for (const auto& [name, length] : lengths)
        if (column == name)
            return length;
    return 0;
}

int ofContact(int index)
{
    // T1 e-mail, T2 Telegram, T3 Instagram, T4 site, T5 Twitter, T6 telephone.
    constexpr int lengths[] = {Email, Contact, Contact, Site, Contact, Phone};
    // The range is checked before the array is read: index 5 gives Phone, while -1 and 6 give 0.
    return index >= 0 && index < int(std::size(lengths)) ? lengths[index] : 0;
}

} // namespace quorvia::TextLength
