#pragma once

#include "core/AuditEntry.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvia {

/// The audit trail of the records: every change of one subject, or of a span of solar days, one
/// line per changed field, with an export as CSV. It only reads: no row of the trail changes.
class Frmaudit : public QDialog {
    Q_OBJECT
public:
    explicit Frmaudit(QWidget* parent = nullptr);

    /// Starts with one subject's changes shown.
    void showSubject(const QString& code);

private:
    struct Span {
        QDateTime from;
        QDateTime to;
    };
    std::optional<Span> typedSpan();
    void showTrail();
    void exportCsv();
    QStringList cells(const AuditEntry& entry, const FieldChange* change) const;
    QByteArray csv() const;

    QRadioButton* m_bySubject = nullptr;
    QRadioButton* m_byDates = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_export = nullptr;
    QTableWidget* m_table = nullptr;
    QList<AuditEntry> m_entries; // what the table shows
};

} // namespace quorvia
