#pragma once

#include <QString>
#include <QStringList>

namespace quorvia {

/// All question texts of QUS at once, by item number.
class QuestionTextStore {
public:
    /// The texts of items 1 … ItemCount in item order; an item without a row reads as empty.
    static QStringList readAll();

    /// The items whose text was never entered: still the new database's placeholder, or empty.
    static QList<int> itemsWithoutText();

    /// Stores the texts of items 1 … ItemCount (exactly that many) in one transaction: every text
    /// is stored or none is. `error` says why nothing was stored.
    static bool writeAll(const QStringList& texts, QString* error = nullptr);
};

} // namespace quorvia
