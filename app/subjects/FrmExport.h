#pragma once

#include "core/SubjectSelection.h"

#include <QDialog>

#include <optional>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace quorvia {

/// The export of many subjects to a spreadsheet (.xlsx), CSV, or an SPSS (.sav) or Stata (.dta)
/// file: which subjects, which column groups, and the file, whose name chooses the format. The
/// export runs in the window with a progress bar and can be cancelled, which leaves no file behind.
class FrmExport : public QDialog {
    Q_OBJECT
public:
    explicit FrmExport(QWidget* parent = nullptr);

    /// The list whose subjects the "current list" choice exports (codes in its first column);
    /// without one that choice is not offered.
    void setCurrentList(QAbstractItemModel* list);

    /// "quorvia-export.xlsx" in the user's documents folder.
    static QString defaultPath();

    bool isExporting() const { return m_exporting; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildSubjects();
    QWidget* buildColumns();
    QWidget* buildFile();
    void browse();
    void save();
    std::optional<SubjectSelection> selection();
    std::optional<PersianDate> typedDate(QLineEdit* box);
    QString destination();
    void setExporting(bool exporting);

    QAbstractItemModel* m_list = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_byGroup = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byList = nullptr;
    QComboBox* m_group = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_identity = nullptr;
    QCheckBox* m_scores = nullptr;
    QCheckBox* m_responses = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;

    QString m_chosenPath; // the last name the file dialog gave (it asked about replacing)
    bool m_exporting = false;
    bool m_cancelRequested = false;
};

} // namespace quorvia
