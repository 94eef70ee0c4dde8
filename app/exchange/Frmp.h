#pragma once

#include "exchange/ExchangeFile.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvia {

/// The subject file window: picks a registered subject and an exchange file, and stores the
/// file's 75 responses in that subject's `Answer` row.
class Frmp : public QDialog {
    Q_OBJECT
public:
    explicit Frmp(QWidget* parent = nullptr);

    /// The fixed file in the application directory that holds a copy of the last chosen file.
    static QString workingCopyPath();

    /// Leaving with a loaded file not yet stored asks first; Cancel keeps the window open.
    void done(int result) override;

private:
    void chooseSubject();
    void chooseFile();
    /// Stores the loaded responses; whether they were stored.
    bool import();
    /// Reads the working copy into the file values; none when it is missing or unusable.
    void readWorkingCopy();

    std::optional<QString> m_code;                       // the chosen subject
    std::optional<ExchangeFile::Responses> m_fileValues; // the working copy's responses
    bool m_unstored = false;                             // a file loaded for the subject, not stored

    QLabel* m_name = nullptr;
    QLineEdit* m_download = nullptr;
    QPushButton* m_chooseSubject = nullptr;
    QPushButton* m_chooseFile = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
};

} // namespace quorvia
