#pragma once

#include "core/AnswerSheet.h"

#include <QDialog>
#include <QMap>

#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace quorvia {

/// The blind second entry of a subject's sheet: the same 75 boxes and keys, empty, the first
/// entry hidden. When all 75 are typed, the items where the two entries differ are listed side
/// by side, each resolved by choosing one value from the paper; the choices and the sheet's
/// verification are then stored together. Until then nothing of the first entry changes.
class SecondEntry : public QDialog {
    Q_OBJECT
public:
    /// `first`: the sheet as stored when the second entry begins.
    explicit SecondEntry(const AnswerSheet& first, QWidget* parent = nullptr);

    /// The items where the entries differ, once all 75 are typed.
    const QList<int>& differing() const { return m_differing; }

private:
    void buildGrid();
    void boxChanged(int item);
    void compare();
    void showDifferences();
    void store();

    AnswerSheet m_first;
    AnswerSheet m_second;
    QList<int> m_differing;
    QMap<int, QButtonGroup*> m_choices;

    QLabel* m_instructions = nullptr;
    QFrame* m_grid = nullptr;
    std::array<QLineEdit*, ItemCount> m_boxes{};
    QScrollArea* m_differences = nullptr;
    QPushButton* m_store = nullptr;
};

} // namespace quorvia
