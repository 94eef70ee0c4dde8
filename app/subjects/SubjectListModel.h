#pragma once

#include "core/StoreResult.h"
#include "core/SubjectField.h"
#include "core/SubjectListQuery.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

namespace quorvia {

/// The read-only subject list: the IDE rows in stored order with their code, first name, last
/// name and group, read a page at a time from the main database as the view scrolls.
class SubjectListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// The fields the list shows, in order.
    static const QList<SubjectField>& columns();
    /// Rows read at a time: more than a screenful.
    static constexpr int PageSize = 256;

    explicit SubjectListModel(QObject* parent = nullptr);

    /// Every subject.
    void showAll();
    /// The subjects whose field equals the text, Arabic and Persian letter forms alike (and
    /// letter case too with `ignoreCase`). An empty text finds the subjects with the field empty.
    void showMatching(SubjectField field, const QString& text, bool ignoreCase = false);

    /// Empties the list until the next show.
    void release();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    /// A page could not be read (InUse or ReadFailed): the list holds what was read before and
    /// ends there until it is shown again.
    void readFailed(const quorvia::Failure& failure);

private:
    void show(const SubjectListQuery::Selection& selection);

    SubjectListQuery m_query;
    std::optional<SubjectListQuery::Selection> m_selection; // none after release()
    QList<SubjectListRow> m_rows;
    bool m_complete = true;
};

} // namespace quorvia
