#pragma once

#include "core/SubjectField.h"

#include <QAbstractListModel>
#include <QStringList>

namespace quorvia {

/// The drop-down list of a name box: the distinct non-empty values of one identity field, each name
/// once however its yeh and kaf are written (the Persian spelling shown when one is stored),
/// sorted. Nothing is read until the list is first needed, so that the directory opens at once
/// however many names there are.
class NameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    /// The name with the Arabic letter forms folded to the Persian ones, for completion.
    static constexpr int FoldedRole = Qt::UserRole + 1;

    NameListModel(SubjectField field, QObject* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    /// Reads the names when they have not been read yet.
    void ensureLoaded();
    /// Reads the names again (after a deletion, for instance), if they were read.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void fill();
    QStringList readNames() const;

    SubjectField m_field;
    QStringList m_names;
    QStringList m_folded;
    bool m_loaded = false;
};

} // namespace quorvia
