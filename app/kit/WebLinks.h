/*
 * Gives each address as a literal from a static function, so no object is needed.
 */
#pragma once

#include <QString>

namespace quorvia {

/// The web addresses the program opens, kept in one place.
struct WebLinks {
    static QString helpPage() { return QStringLiteral("https://quorvia.ir/help"); }
    static QString webSite() { return QStringLiteral("https://quorvia.ir"); }
    static QString onlineShop() { return QStringLiteral("https://quorvia.ir/shop"); }
    static QString telegramChannel() { return QStringLiteral("https://t.me/quorvia"); }
    static QString softwareList() { return QStringLiteral("https://quorvia.ir/downloads/software-list.pdf"); }
    // Text to show in a credit line; the link that opens the channel comes from telegramChannel().
    static QString telegramChannelName() { return QStringLiteral("@quorvia"); }
};

} // namespace quorvia
