#pragma once

#include "core/SubjectField.h"

#include <QList>
#include <QSqlQueryModel>

namespace quorvia {

/// The read-only subject list: the IDE rows in stored order with their code, first name, last
/// name and group, fetched lazily from the main database as the view scrolls.
class SubjectListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    /// The fields the list shows, in order.
    static const QList<SubjectField>& columns();

    explicit SubjectListModel(QObject* parent = nullptr);

    /// Every subject.
    void showAll();
    /// The subjects whose field equals the text, Arabic and Persian letter forms alike (and
    /// letter case too with `ignoreCase`). An empty text finds the subjects with the field empty.
    void showMatching(SubjectField field, const QString& text, bool ignoreCase = false);

    /// Drops the query, so that no read of the table stays open while rows are removed.
    void release();

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace quorvia
