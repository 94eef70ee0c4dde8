#pragma once

#include <QComboBox>

namespace quorvia {

class NameListModel;

/// An editable name box whose drop-down list and completion read the names only when they are
/// first wanted: when the list is opened or a letter is typed. Completion takes the Arabic and
/// Persian yeh and kaf alike.
class NameBox : public QComboBox {
    Q_OBJECT
public:
    NameBox(NameListModel* names, QWidget* parent = nullptr);

    void showPopup() override;

private:
    NameListModel* m_names;
};

} // namespace quorvia
