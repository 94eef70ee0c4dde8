#pragma once

#include <QSqlQueryModel>

namespace quorvia {

/// The drop-down list of a name box: the distinct non-empty values of one IDE column, sorted,
/// read whole so that completion sees every name.
class NameListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    NameListModel(const QString& column, QObject* parent = nullptr);

    /// Reads the names again (after a deletion, for instance).
    void reload();

private:
    QString m_column;
};

} // namespace quorvia
