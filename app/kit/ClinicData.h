#pragma once

#include <QImage>
#include <QString>

namespace quorvia {

/// What the reports read from the main window: the logo, whether to print it, the contact
/// text (non-empty contact lines, each followed by CR LF), the address and the clinic name.
struct ClinicData {
    QImage logo;
    bool logoFlag = false;
    QString contactText;
    QString address;
    QString clinicName;
};

} // namespace quorvia
