#pragma once

#include <QStringList>

class QLineEdit;

namespace quorvia {

/// The values a subject's identity takes: the registration's choice lists, and the education
/// texts clinics type most.
struct IdentityValues {
    static QStringList maritalStatuses();
    static QStringList genders();
    static QStringList groups();
    /// Education as typed on either keyboard ("کارشناسي ارشد", "کارشناسی ارشد" …).
    static QStringList commonEducation();

    /// Makes the box at least wide enough to show each sample whole at its font.
    static void fitBox(QLineEdit* box, const QStringList& samples);
    /// Shows a value, with the whole value as the box's tip for one longer than the box.
    static void showValue(QLineEdit* box, const QString& value);
};

} // namespace quorvia
