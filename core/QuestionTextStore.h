#pragma once

#include "core/StoreResult.h"

#include <QString>
#include <QStringList>

namespace quorvia {

/// The question texts of QUS, one item or all at once, by item number.
class QuestionTextStore {
public:
    /// The texts of items 1 … ItemCount in item order; an item without a row reads as empty.
    static QStringList readAll();

    /// The items whose text was never entered: still the new database's placeholder, or empty.
    static QList<int> itemsWithoutText();

    /// Stores the texts of items 1 … ItemCount (exactly that many; Invalid otherwise) in one
    /// transaction: every text is stored or none is. NotFound (`where`: the item) when an item
    /// has no row; WriteFailed when the store refused the change.
    static StoreOutcome writeAll(const QStringList& texts);

    /// The text of one item. NotFound when the item has no row; ReadFailed when QUS could not
    /// be read.
    static StoreResult<QString> read(int item);

    /// Stores the text of one item; nothing is written when it is the stored text already.
    /// Gone when the item has no row (any more); WriteFailed when the store refused the change.
    static StoreOutcome save(int item, const QString& text);
};

} // namespace quorvia
