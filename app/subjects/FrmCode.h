#pragma once

#include "core/SubjectField.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quorvia {

struct Failure;
class NameListModel;
class SubjectListModel;

/// The subject directory: lists the subjects, finds them by first name, last name or group, and
/// deletes a subject (both of its rows) by code. It never edits a row.
class FrmCode : public QDialog {
    Q_OBJECT
public:
    explicit FrmCode(QWidget* parent = nullptr);

private:
    struct Search {
        SubjectField field;
        QString text;
        bool operator==(const Search&) const = default;
    };

    void buildSearchBoxes(QWidget* panel);
    void buildDeletionPanel(QWidget* panel);
    QComboBox* nameBox(const QString& name, NameListModel* names, QWidget* parent);
    void connectSearch(QComboBox* box, SubjectField field);

    void search(QComboBox* box, SubjectField field);
    void emptyOtherBoxes(QComboBox* searched);
    void showList(const std::optional<Search>& search);
    void fitColumns();
    void tellReadFailure(const Failure& failure);
    void reloadNames(QComboBox* box, NameListModel* names);
    void deleteSubject();
    void openAudit();

    SubjectListModel* m_list = nullptr;
    NameListModel* m_firstNames = nullptr;
    NameListModel* m_lastNames = nullptr;
    std::optional<Search> m_search; // the search the list shows; none for all subjects

    QTableView* m_grid = nullptr;
    QComboBox* m_fName = nullptr;
    QComboBox* m_lName = nullptr;
    QComboBox* m_group = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_verification = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_exit = nullptr;
};

} // namespace quorvia
